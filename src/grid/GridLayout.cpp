/*
 * Stores grid column layouts as ini sections, reads them back, and builds the path of a form's
 * layout file. writeViewLayout writes one "key=value;..." entry per column under its field name.
 * It then writes a "Columns" key that lists the names in vector order. readViewLayout walks that
 * list and parses each entry through readColumn, dropping any entry that fails.
 * columnLayoutFilePath passes the form name and the user code through pathPart before joining them
 * under the program folder.
 */
#include "grid/GridLayout.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QHash>
#include <optional>

namespace kb::grid {

namespace {

// The list key shared by writer and reader; readViewLayout also skips a listed field of this name,
// so the list itself is never parsed as a column.
const QString kColumnsKey = QStringLiteral("Columns");

// Flags are written only as "1" or "0", the two texts readFlag accepts.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A missing key yields an empty string, whose toInt fails. For example, "-2" with lowest -1 gives
// nullopt, while "-1" gives -1.
std::optional<int> readInt(const QHash<QString, QString>& pairs, const QString& name, int lowest)
{
    bool ok = false;
    const int number = pairs.value(name).toInt(&ok);
    if (!ok || number < lowest)
        return std::nullopt;
    return number;
}

std::optional<bool> readFlag(const QHash<QString, QString>& pairs, const QString& name)
{
    const QString text = pairs.value(name);
    // Exact match only: "true" or "" give nullopt, which rejects the whole column.
    if (text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// All six keys must parse, or the column is dropped whole, so a half-damaged entry never reaches
// the grid.
std::optional<ColumnLayout> readColumn(const QString& fieldName, const QString& entry)
{
    QHash<QString, QString> pairs;
    for (const QString& part : entry.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // Skips parts with no '=' and parts starting with '='. A repeated key replaces the earlier
        // one. The value keeps everything after the first '=', further '=' signs included.
        if (equals > 0)
            pairs.insert(part.left(equals).trimmed(), part.mid(equals + 1).trimmed());
    }
    // Position and width must be 0 or more; the sort and group indices also allow -1.
    const auto position = readInt(pairs, QStringLiteral("Position"), 0);
    const auto width = readInt(pairs, QStringLiteral("Width"), 0);
    const auto visible = readFlag(pairs, QStringLiteral("Visible"));
    const auto sortIndex = readInt(pairs, QStringLiteral("SortIndex"), -1);
    const auto descending = readFlag(pairs, QStringLiteral("Descending"));
    const auto groupIndex = readInt(pairs, QStringLiteral("GroupIndex"), -1);
    if (!position || !width || !visible || !sortIndex || !descending || !groupIndex)
        return std::nullopt;
    return ColumnLayout{fieldName, *position, *width, *visible, *sortIndex, *descending, *groupIndex};
}

// A name as one part of a path: no separators, no parent folder.
QString pathPart(const QString& name)
{
    QString part = name.trimmed();
    for (QChar& c : part) {
        // Separators, the drive colon, wildcard, quote, angle, pipe and control characters become
        // '_'. For example, "../a" becomes ".._a", which cannot climb a folder.
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>'
            || c == u'|' || c.unicode() < 32)
            c = u'_';
    }
    // A name that is empty or is a bare "." or ".." would name the folder itself or its parent, so
    // it becomes "_".
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        part = QStringLiteral("_");
    return part;
}

} // namespace

void writeViewLayout(IniFile& file, const QString& viewName, const ViewLayout& layout)
{
    QStringList names;
    for (const ColumnLayout& column : layout) {
        names.append(column.fieldName);
        file.setValue(viewName, column.fieldName,
                      QStringLiteral("Position=%1;Width=%2;Visible=%3;SortIndex=%4;Descending=%5;GroupIndex=%6")
                          .arg(column.position)
                          .arg(column.width)
                          .arg(flag(column.visible))
                          .arg(column.sortIndex)
                          .arg(flag(column.descending))
                          .arg(column.groupIndex));
    }
    // Written after the column keys; the list order is the layout vector's order, which
    // readViewLayout keeps.
    file.setValue(viewName, kColumnsKey, names.join(QLatin1Char(',')));
}

ViewLayout readViewLayout(const IniFile& file, const QString& viewName)
{
    ViewLayout layout;
    // A missing Columns key gives an empty list and so no columns; empty pieces between commas are
    // dropped.
    const QStringList names = file.value(viewName, kColumnsKey).value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& rawName : names) {
        const QString name = rawName.trimmed();
        if (name.isEmpty() || name.compare(kColumnsKey, Qt::CaseInsensitive) == 0)
            continue;
        // A listed name with no key of its own is skipped.
        if (const std::optional<QString> entry = file.value(viewName, name)) {
            if (std::optional<ColumnLayout> column = readColumn(name, *entry))
                layout.push_back(*column);
        }
    }
    return layout;
}

QString columnLayoutFilePath(const QString& formName, const QString& userCode, bool perUser)
{
    QString folder = AppFolder(QStringLiteral("Tnm"));
    if (perUser) {
        folder = QDir(folder).filePath(pathPart(userCode));
        // The result of mkpath is not checked; the path is returned either way.
        QDir().mkpath(folder);
    }
    // For example, form "Orders" without per-user layouts gives <folder>/Orders2.tnm.
    return QDir(folder).filePath(pathPart(formName) + QStringLiteral("2.tnm"));
}

} // namespace kb::grid
