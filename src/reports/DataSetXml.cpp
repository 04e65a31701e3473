/*
 * Writes a dataset to an XML file in a rowset layout. A schema element comes first and describes
 * every field with its 1-based position, the type pair from xmlType and, for strings with a size,
 * a maximum length. A data element follows, with one empty row element per record whose attributes
 * carry the non-NULL values as formatted by valueText. QSaveFile writes to a temporary file and
 * replaces the target only on commit, so a failure leaves any earlier file in place.
 */
#include "reports/DataSetXml.h"

#include "core/UserError.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/Field.h"
#include "core/FileWriteError.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace kb::reports {
namespace {

// Pair written for a field: the data type attribute and an optional database type.
struct XmlType {
    const char* type;
    const char* dbType;  // empty: none
};

XmlType xmlType(const data::Field& field)
{
    // Types not listed, strings among them, are written as "string" with no database type.
    switch (field.dataType()) {
    case db::FieldType::Smallint: return {"i2", ""};
    case db::FieldType::Integer:
    case db::FieldType::AutoInc: return {"int", ""};
    case db::FieldType::Largeint: return {"i8", ""};
    case db::FieldType::Boolean: return {"boolean", ""};
    case db::FieldType::Float: return {"float", ""};
    case db::FieldType::Currency: return {"number", "currency"};
    case db::FieldType::BCD: return {"number", "numeric"};
    case db::FieldType::DateTime: return {"dateTime", "timestamp"};
    case db::FieldType::Blob: return {"bin.hex", ""};
    default: return {"string", ""};
    }
}

QString valueText(const data::Field& field, const QVariant& value)
{
    switch (field.dataType()) {
    // Written to the second, with no time zone.
    case db::FieldType::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case db::FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::Float:
    case db::FieldType::Currency:
    // Up to 15 significant digits, so 1234.5 stays "1234.5".
    case db::FieldType::BCD: return QString::number(value.toDouble(), 'g', 15);
    // Blobs are written as lowercase hex, two characters per byte.
    case db::FieldType::Blob: return QString::fromLatin1(value.toByteArray().toHex());
    default: return value.toString();
    }
}

} // namespace

void SaveDataSetXml(data::DataSet& dataSet, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(path, file.errorString());
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("xml"));
    // The prefixes are declared once on the root element. The namespaced elements and attributes
    // below reuse them by giving the same URIs.
    xml.writeNamespace(QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00C04FB6AC8C"), QStringLiteral("s"));
    xml.writeNamespace(QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"), QStringLiteral("dt"));
    xml.writeNamespace(QStringLiteral("urn:schemas-microsoft-com:rowset"), QStringLiteral("rs"));
    xml.writeNamespace(QStringLiteral("#RowsetSchema"), QStringLiteral("z"));
    const QString s = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00C04FB6AC8C");
    const QString dt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
    const QString rs = QStringLiteral("urn:schemas-microsoft-com:rowset");
    xml.writeStartElement(s, QStringLiteral("Schema"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    xml.writeStartElement(s, QStringLiteral("ElementType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const data::Field& field = dataSet.field(i);
        const XmlType type = xmlType(field);
        xml.writeStartElement(s, QStringLiteral("AttributeType"));
        xml.writeAttribute(QStringLiteral("name"), field.fieldName());
        xml.writeAttribute(rs, QStringLiteral("number"), QString::number(i + 1));
        xml.writeAttribute(rs, QStringLiteral("nullable"), QStringLiteral("true"));
        xml.writeStartElement(s, QStringLiteral("datatype"));
        xml.writeAttribute(dt, QStringLiteral("type"), QString::fromLatin1(type.type));
        // An empty dbType string means the field has none, and the attribute is left out.
        if (*type.dbType)
            xml.writeAttribute(rs, QStringLiteral("dbtype"), QString::fromLatin1(type.dbType));
        if (field.dataType() == db::FieldType::String && field.size() > 0)
            xml.writeAttribute(dt, QStringLiteral("maxLength"), QString::number(field.size()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEmptyElement(s, QStringLiteral("extends"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    xml.writeEndElement();  // ElementType
    xml.writeEndElement();  // Schema
    xml.writeStartElement(rs, QStringLiteral("data"));
    for (int row = 0; row < dataSet.recordCount(); ++row) {
        // Attributes written after writeEmptyElement belong to this row element.
        xml.writeEmptyElement(QStringLiteral("#RowsetSchema"), QStringLiteral("row"));
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const data::Field& field = dataSet.field(i);
            const QVariant value = dataSet.valueAt(row, field);
            // NULL and invalid values write no attribute at all, so a reader can tell a NULL from
            // an empty string.
            if (!value.isNull() && value.isValid())
                xml.writeAttribute(field.fieldName(), valueText(field, value));
        }
    }
    xml.writeEndElement();  // rs:data
    xml.writeEndElement();  // xml
    xml.writeEndDocument();
    // Both the writer's error flag and the commit are checked. Without a commit the temporary file
    // is discarded and the target is unchanged.
    if (xml.hasError() || !file.commit())
        throw FileWriteError(path, file.errorString());
}

} // namespace kb::reports
