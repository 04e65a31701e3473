/*
 * Keeps an ini file as the list of its text lines and edits them in place, so comments, blank
 * lines and unknown lines survive a rewrite. Every lookup re-parses the lines with parseLine and
 * walks them from the top. Only the first section of a matching name is read or changed, and its
 * span ends at the next section header. A new object starts empty, so load must run before any
 * lookup, and save writes the lines back as one replacement.
 */
#include "core/IniFile.h"

#include "core/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace kb {
namespace {

struct IniLine {
    enum class Kind { Section, Entry, Other };
    Kind kind = Kind::Other;
    QString name;   // section or key
    QString value;  // entries only
};

// Examples: "  [Ftp] " gives section Ftp; "[Ftp" without a closing bracket, "=x" with no key and
// "; a=b" are Other; "a = b=c" gives key a with value "b=c", since only the first '=' splits.
IniLine parseLine(const QString& line)
{
    const QString text = line.trimmed();
    IniLine parsed;
    if (text.startsWith(QLatin1Char(';')))
        return parsed;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close > 0) {
            parsed.kind = IniLine::Kind::Section;
            parsed.name = text.mid(1, close - 1).trimmed();
        }
        return parsed;
    }
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq > 0) {
        parsed.name = text.left(eq).trimmed();
        if (!parsed.name.isEmpty()) {
            parsed.kind = IniLine::Kind::Entry;
            parsed.value = text.mid(eq + 1).trimmed();
        }
    }
    return parsed;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString withoutLineBreaks(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Where a section's lines lie: its header and the line after its last entry.
struct SectionSpan {
    qsizetype header = -1;
    qsizetype insertAt = -1;
};

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::load()
{
    lines_.clear();
    QFile file(path_);
    // The lines were cleared above, so a missing file and a failed read both leave the object
    // empty.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // All three line-end styles split, even mixed in one file; "a\r\nb\r\n" splits into a, b and
    // an empty last element.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    lines_ = CodePage::decodeTextFile(bytes).split(lineEnd);
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();   // the line end of the last line
    return true;
}

bool IniFile::save() const
{
    const QFileInfo info(path_);
    // Renaming over a read-only file would succeed on some systems; respect the protection.
    if (info.exists() && !info.isWritable())
        return false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Every line gets a CRLF, the last one included; an empty object writes an empty file.
    // Characters that code page 1254 lacks are written as '?'.
    QString text = lines_.join(QStringLiteral("\r\n"));
    if (!lines_.isEmpty())
        text += QStringLiteral("\r\n");
    const QByteArray bytes = CodePage::encode(text, CodePage::Id::Windows1254);
    if (file.write(bytes) != bytes.size()) {
        // Discards the temporary file, so the old file stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (const QString& line : lines_) {
        const IniLine parsed = parseLine(line);
        if (parsed.kind == IniLine::Kind::Section) {
            if (inSection)
                return std::nullopt;   // only the first section of the name counts
            inSection = sameName(parsed.name, section);
        } else if (inSection && parsed.kind == IniLine::Kind::Entry && sameName(parsed.name, key)) {
            return parsed.value;
        }
    }
    return std::nullopt;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString cleanSection = withoutLineBreaks(section).trimmed();
    const QString cleanKey = withoutLineBreaks(key).trimmed();
    const QString cleanValue = withoutLineBreaks(value).trimmed();

    SectionSpan span;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const IniLine parsed = parseLine(lines_[i]);
        if (parsed.kind == IniLine::Kind::Section) {
            if (span.header >= 0)
                break;
            // The first matching header opens the span; the next header of any name closes it.
            if (sameName(parsed.name, cleanSection))
                span = {i, i + 1};
        } else if (span.header >= 0 && parsed.kind == IniLine::Kind::Entry) {
            if (sameName(parsed.name, cleanKey)) {
                // The key keeps the spelling already in the file; only the value changes.
                lines_[i] = parsed.name + QLatin1Char('=') + cleanValue;
                return;
            }
            // Blank and comment lines after the last entry stay below the new key: with "[A]",
            // "x=1", "", "[B]", a new key of A becomes the third line.
            span.insertAt = i + 1;
        }
    }
    const QString entry = cleanKey + QLatin1Char('=') + cleanValue;
    if (span.header >= 0) {
        lines_.insert(span.insertAt, entry);
        return;
    }
    // With no such section, a header and the entry are appended at the end of the file.
    lines_ << QLatin1Char('[') + cleanSection + QLatin1Char(']') << entry;
}

QList<std::pair<QString, QString>> IniFile::entries(const QString& section) const
{
    QList<std::pair<QString, QString>> found;
    bool inSection = false;
    for (const QString& line : lines_) {
        const IniLine parsed = parseLine(line);
        if (parsed.kind == IniLine::Kind::Section) {
            if (inSection)
                break;
            inSection = sameName(parsed.name, section);
        } else if (inSection && parsed.kind == IniLine::Kind::Entry) {
            // Compared without regard to case against every key already kept, so a later "KEY"
            // after "key" is skipped.
            const bool repeated = std::any_of(found.cbegin(), found.cend(),
                                              [&parsed](const auto& entry) { return sameName(entry.first, parsed.name); });
            if (!repeated)
                found.append({parsed.name, parsed.value});
        }
    }
    return found;
}

void IniFile::removeSection(const QString& section)
{
    qsizetype header = -1;
    // Left at the line count, so the last section in the file is removed up to the end, together
    // with any comments or blank lines inside its span.
    qsizetype end = lines_.size();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const IniLine parsed = parseLine(lines_[i]);
        if (parsed.kind != IniLine::Kind::Section)
            continue;
        if (header >= 0) {
            end = i;
            break;
        }
        if (sameName(parsed.name, section))
            header = i;
    }
    if (header >= 0)
        lines_.remove(header, end - header);
}

} // namespace kb
