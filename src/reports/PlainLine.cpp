/*
 * Fills the bracketed fields of a plain-text report line. FillPlainLine finds each span, and
 * readMarkers strips the leading format marker and any type tag to leave the name. The value then
 * comes either from SpecialFieldValue (user, dates, titles, time, database heading) or, through
 * fieldValue, from the header dataset. Finally it is fitted to the span's width with the marker's
 * alignment.
 */
#include "reports/PlainLine.h"

#include "data/ParameterStore.h"
#include "data/ProgramDate.h"
#include "data/RegionalFormats.h"
#include "data/dataset/DataSet.h"
#include "db/ConnectionString.h"
#include "reports/AmountInWords.h"
#include "reports/FieldText.h"
#include "session/TFSDM.h"

#include <QDateTime>
#include <QFileInfo>

namespace kb {
namespace {

using reports::Alignment;

const QChar kEuro(0x20AC);

// The report heading of the connected database, kept per database name.
QString databaseHeading()
{
    // Without the system data module there is no connection to take a name from, so the heading is
    // empty.
    if (!FSDM)
        return {};
    QString name = FSDM->DB.defaultDatabaseName();
    // Without a default database name, the file name of the connection string's data source serves
    // as the key.
    if (name.isEmpty())
        name = QFileInfo(db::ConnectionString::parse(FSDM->DB.connectionString()).dataSource).fileName();
    return GetParam(QStringLiteral("Rapor Baslik"), name, name);
}

// The program date lives in the database; without the system data module
// (a report made outside the program) the computer's date stands for it.
QDate programDate() { return FSDM ? ProgramDate() : QDate::currentDate(); }

// How a plain field prints, read from its markers (which are taken out).
struct PlainFormat {
    Alignment alignment = Alignment::Left;
    int decimals = 0;
    bool inWords = false;
    reports::Scaling scaling;
};

// Takes the markers out of the field text and leaves the name.
PlainFormat readMarkers(QString& text, QString& name)
{
    PlainFormat format;
    // The scaling marker is taken out first, so the format characters below are looked for at what
    // is then the first position.
    format.scaling = reports::Scaling::takeFrom(text);
    const QChar first = text.isEmpty() ? QChar() : text.at(0);
    // "%" prints the amount in words. "$", the euro sign and ">" right-align with 2, 2 and 0
    // decimals, "~" right-aligns with the digit after it as decimals (2 without one), and ":"
    // centres. Each marker is blanked rather than removed, and the blanks are dropped from the
    // name at the end.
    if (first == QLatin1Char('%')) {
        format.inWords = true;
        text[0] = QLatin1Char(' ');
    } else if (first == QLatin1Char('$') || first == kEuro || first == QLatin1Char('>')) {
        format.alignment = Alignment::Right;
        format.decimals = first == QLatin1Char('>') ? 0 : 2;
        text[0] = QLatin1Char(' ');
    } else if (first == QLatin1Char('~')) {
        format.alignment = Alignment::Right;
        format.decimals = 2;
        text[0] = QLatin1Char(' ');
        if (text.size() > 1) {
            if (text.at(1).isDigit())
                format.decimals = text.at(1).digitValue();
            // The second position is blanked even when it is not a digit, so the character after
            // "~" never reaches the name.
            text[1] = QLatin1Char(' ');
        }
    } else if (first == QLatin1Char(':')) {
        format.alignment = Alignment::Centre;
        text[0] = QLatin1Char(' ');
    }
    // A type tag for the filter dialog (":N", ":D") is no part of the name.
    const qsizetype tag = text.indexOf(QLatin1Char(':'));
    // The colon and the one character after it go: "TARIH:D" leaves "TARIH". A leading ":" was
    // already blanked above, so only a later colon is found here.
    if (tag >= 0)
        text.remove(tag, 2);
    name = text;
    // "$TUTAR " becomes " TUTAR " and the name "TUTAR".
    name.remove(QLatin1Char(' '));
    return format;
}

QString fieldValue(const data::DataSet* header, const QString& name, PlainFormat& format)
{
    // A name that the header dataset cannot supply prints as "UNDEFINED".
    const data::Field* field = reports::FindReportField(header, name);
    if (!field)
        return QStringLiteral("UNDEFINED");
    const bool numeric = reports::IsPlainNumeric(field->dataType());
    // A Currency field with no decimals requested prints with 2.
    if (field->dataType() == db::FieldType::Currency && format.decimals == 0)
        format.decimals = 2;
    // This is checked before the in-words and number paths, so a time name always prints as hours
    // and minutes.
    if (reports::IsTimeName(name))
        return reports::HourMinuteText(*field);
    if (format.inWords)
        return AmountInWords(field->asFloat());
    if (!numeric)
        return field->displayText();
    // Numbers are scaled by the span's scaling marker before formatting; non-numeric fields ignore
    // both the scaling and the decimals.
    return reports::FormatReportNumber(format.scaling.apply(field->asFloat()), format.decimals);
}

} // namespace

std::optional<QString> SpecialFieldValue(const QString& name)
{
    // Only UNVAN1 and ZENVARO are matched regardless of case; every other name must be written in
    // capitals.
    const QString upper = name.toUpper();
    if (name == QLatin1String("PYETKILI"))
        return FSDM ? FSDM->UserCode : QString();
    if (name == QLatin1String("GTARIH"))
        return ShortDateText(QDate::currentDate());
    if (name == QLatin1String("BUGUN"))
        return ShortDateText(programDate());
    // "BUGUN+7" gives the program date seven days on. A suffix that is not a whole number matches
    // nothing below and yields nullopt.
    if (name.startsWith(QLatin1String("BUGUN+"))) {
        bool isNumber = false;
        const int days = name.mid(6).toInt(&isNumber);
        if (isNumber)
            return ShortDateText(programDate().addDays(days));
    }
    if (name == QLatin1String("FILITRE"))
        return QString();
    if (upper == QLatin1String("UNVAN1"))
        return FSDM ? FSDM->HotelName : QString();
    if (name == QLatin1String("UNVAN2"))
        return FSDM ? FSDM->ReportTitle2 : QString();
    if (name == QLatin1String("BUSAAT"))
        return TimeText(QTime::currentTime());
    if (upper == QLatin1String("ZENVARO"))
        return databaseHeading();
    return std::nullopt;
}

QString FillPlainLine(const QString& line, const data::DataSet* header)
{
    QString result = line;
    qsizetype from = 0;
    // Searching resumes after each filled span, so a value that holds brackets is not read again
    // as a field.
    while (const auto span = reports::NextFieldSpan(result, from)) {
        // The text between the brackets; width() counts both brackets, hence the offsets 1 and 2.
        QString text = result.mid(span->open + 1, span->width() - 2);
        QString name;
        PlainFormat format = readMarkers(text, name);
        QString value;
        if (const auto special = SpecialFieldValue(name)) {
            value = *special;
        } else {
            value = fieldValue(header, name, format);
        }
        // The whole span, brackets included, is replaced by a value of that width.
        const QString fitted = reports::FitToWidth(value, span->width(), format.alignment);
        result.replace(span->open, span->width(), fitted);
        from = span->close + 1;
    }
    return result;
}

} // namespace kb
