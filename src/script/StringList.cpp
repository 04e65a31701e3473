/*
 * StringsObject serves the string-list operations scripts call over a getter and setter pair: each
 * call reads the whole list through the getter, changes a copy and writes it back, through store
 * where the Sorted setting must hold. Names of properties and methods match whatever their case.
 * The helpers turn lists into CR LF text or delimited text and back, quoting items where needed.
 * programFolderPath confines the files that SaveToFile and LoadFromFile touch to the program
 * folder.
 */
#include "script/StringList.h"

#include "script/HostError.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRegularExpression>

namespace kb::script {

namespace {

bool is(const QString& name, const char* expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Every line, the last included, gets CR LF: ["a", "b"] gives "a\r\nb\r\n", and an empty list
// gives an empty string.
QString textOfLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList linesOfText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // CR LF is tried before the lone LF and CR, so it counts as one break, not two.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // One trailing break makes no extra line: "a\r\nb\r\n" gives ["a", "b"], while "a\n\n" gives
    // ["a", ""].
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString quoted(const QString& item, QChar delimiter, bool strict)
{
    // Quotes are added for an empty item, a quote, the delimiter, or, without strict delimiters,
    // any character up to a space; inner quotes double, so say "hi" becomes "say ""hi""".
    const bool needs = item.isEmpty() || item.contains(QLatin1Char('"')) || item.contains(delimiter)
                       || (!strict && std::any_of(item.begin(), item.end(), [](QChar c) { return c <= QLatin1Char(' '); }));
    if (!needs)
        return item;
    QString text = item;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Items between delimiters; "..." keeps delimiters and doubled quotes; without
// strict delimiters spaces separate too, as in the original class.
QStringList splitDelimited(const QString& text, QChar delimiter, bool strict)
{
    QStringList items;
    const auto separates = [&](QChar c) { return c == delimiter || (!strict && c <= QLatin1Char(' ')); };
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Without strict delimiters, leading blanks are skipped before the first item.
    while (!strict && i < n && text[i] <= QLatin1Char(' '))
        ++i;
    while (i < n) {
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    // Inside quotes a doubled quote gives one quote, and a single quote closes the
                    // item.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Text after the closing quote, up to the next separator, joins the item: "a"b,c gives
            // ab and c.
            while (i < n && !separates(text[i]))
                item += text[i++];
        } else {
            while (i < n && !separates(text[i]))
                item += text[i++];
        }
        items.append(item);
        // Without strict delimiters, blanks after an item are passed over up to the next delimiter
        // or item, so "a, b c" gives a, b and c.
        while (!strict && i < n && text[i] <= QLatin1Char(' ') && text[i] != delimiter)
            ++i;
        if (i < n && text[i] == delimiter) {
            ++i;
            while (!strict && i < n && text[i] <= QLatin1Char(' '))
                ++i;
            // Text ending just after a delimiter yields a last empty item: "a," gives ["a", ""].
            if (i == n)
                items.append(QString());
        }
    }
    return items;
}

QString nameOf(const QString& line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // The name is everything before the first '=': "x=1=2" has name x; a line without '=' has an
    // empty name.
    return equals < 0 ? QString() : line.left(equals);
}

qsizetype indexOfName(const QStringList& lines, const QString& name)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (nameOf(lines[i]).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void sortLines(QStringList& lines)
{
    // A stable sort keeps lines that differ only in case in their existing order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

} // namespace

QString programFolderPath(const QString& name)
{
    // An empty result, when the folder cannot be resolved, makes every name fail the check below.
    const QString base = QDir(programFolder()).canonicalPath();
    // Backslashes become slashes so that both separators are treated alike.
    QString path = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.trimmed().isEmpty())
        throw HostError(QStringLiteral("A file name is needed"));
    if (QDir::isRelativePath(path))
        path = base + QLatin1Char('/') + path;
    // cleanPath removes "." and ".." parts, and canonicalFilePath resolves links in the folder
    // part; the folder must exist, or the result is empty.
    const QFileInfo file(QDir::cleanPath(path));
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString resolved = folder + QLatin1Char('/') + file.fileName();
    // A file that is itself a symbolic link is judged by where it leads as well.
    const QString target = file.isSymLink() ? QFileInfo(resolved).canonicalFilePath() : resolved;
    const auto inside = [&](const QString& candidate) {
        // The trailing slash keeps the folder itself and a sibling whose name merely starts with
        // the folder's name from passing.
        return !candidate.isEmpty() && candidate.startsWith(base + QLatin1Char('/'));
    };
    if (base.isEmpty() || folder.isEmpty() || !inside(resolved) || !inside(target))
        throw HostError(QStringLiteral("'%1' is not in the program folder; scripts read and write files there only").arg(name));
    // The file's own name is kept, so a file not yet created can be written.
    return resolved;
}

StringsObject::StringsObject(QString className, Getter get, Setter set)
    : className_(std::move(className)), get_(std::move(get)), set_(std::move(set))
{
}

std::shared_ptr<StringsObject> StringsObject::newList()
{
    // Both closures share one list, which lives as long as the object holding them.
    auto lines = std::make_shared<QStringList>();
    return std::make_shared<StringsObject>(
        QStringLiteral("TStringList"), [lines] { return *lines; }, [lines](const QStringList& value) { *lines = value; });
}

qsizetype StringsObject::position(const QStringList& lines, const Value& index) const
{
    const qint64 i = index.toInteger();
    // An index outside 0 to Count - 1 is an error naming the index given.
    if (i < 0 || i >= lines.size())
        throw HostError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return qsizetype(i);
}

void StringsObject::store(QStringList lines)
{
    // Only while Sorted is set are the lines sorted before the setter gets them.
    if (sorted_)
        sortLines(lines);
    set_(lines);
}

std::optional<Value> StringsObject::property(const QString& name)
{
    if (is(name, "Count"))
        return Value(qint64(get_().size()));
    if (is(name, "Text"))
        return Value(textOfLines(get_()));
    if (is(name, "CommaText") || is(name, "DelimitedText")) {
        // CommaText always uses a comma and non-strict splitting; DelimitedText follows Delimiter
        // and StrictDelimiter. ["a b", "c"] as CommaText is "a b" in quotes, then ",c".
        const QChar delimiter = is(name, "CommaText") ? QLatin1Char(',') : delimiter_;
        const bool strict = is(name, "CommaText") ? false : strictDelimiter_;
        QStringList items;
        for (const QString& line : get_())
            items.append(quoted(line, delimiter, strict));
        return Value(items.join(delimiter));
    }
    if (is(name, "Delimiter"))
        return Value(QString(delimiter_));
    if (is(name, "StrictDelimiter"))
        return Value(strictDelimiter_);
    if (is(name, "Sorted"))
        return Value(sorted_);
    return std::nullopt;
}

bool StringsObject::setProperty(const QString& name, const Value& value)
{
    if (is(name, "Text"))
        store(linesOfText(value.toStringRef()));
    else if (is(name, "CommaText"))
        store(splitDelimited(value.toStringRef(), QLatin1Char(','), false));
    else if (is(name, "DelimitedText"))
        store(splitDelimited(value.toStringRef(), delimiter_, strictDelimiter_));
    else if (is(name, "Delimiter")) {
        // Exactly one character is accepted; an empty string or a longer one is refused.
        if (value.toStringRef().size() != 1)
            throw HostError(QStringLiteral("Delimiter takes one character"));
        delimiter_ = value.toStringRef()[0];
    } else if (is(name, "StrictDelimiter"))
        strictDelimiter_ = value.toBoolean();
    else if (is(name, "Sorted")) {
        // Turning Sorted on sorts the lines held now; turning it off keeps their order.
        sorted_ = value.toBoolean();
        store(get_());
    } else
        return false;
    return true;
}

std::optional<Value> StringsObject::callMethod(const QString& name, const ValueList& args)
{
    const auto arity = [&](int count) {
        // The argument count must be exact; no method here takes optional arguments.
        if (args.size() != count)
            throw HostError(QStringLiteral("%1.%2 takes %3 argument(s), %4 given").arg(className_, name).arg(count).arg(args.size()));
    };
    // The list is read once per call and changes go back only through set_ or store.
    QStringList lines = get_();
    if (is(name, "Add") || is(name, "Append")) {
        arity(1);
        // Strings are added as they are; other values go in as their variant text.
        const QString line = args[0].type() == Value::Type::String ? args[0].toStringRef() : args[0].toVariant().toString();
        qsizetype at = lines.size();
        // A sorted list inserts after lines equal to the new one, ignoring case: "b" added to
        // ["a", "c"] goes in at 1, which Add returns; Append returns nothing.
        if (sorted_)
            at = std::upper_bound(lines.begin(), lines.end(), line,
                                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; })
                 - lines.begin();
        lines.insert(at, line);
        set_(lines);
        return is(name, "Add") ? Value(qint64(at)) : Value();
    }
    if (is(name, "IndexOf")) {
        arity(1);
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].compare(args[0].toStringRef(), Qt::CaseInsensitive) == 0)
                return Value(qint64(i));
        return Value(qint64(-1));
    }
    if (is(name, "IndexOfName")) {
        arity(1);
        return Value(qint64(indexOfName(lines, args[0].toStringRef())));
    }
    if (is(name, "Sort")) {
        arity(0);
        sortLines(lines);
        set_(lines);
        return Value();
    }
    if (is(name, "Clear")) {
        arity(0);
        set_({});
        return Value();
    }
    if (is(name, "Delete")) {
        arity(1);
        lines.removeAt(position(lines, args[0]));
        set_(lines);
        return Value();
    }
    if (is(name, "Insert")) {
        arity(2);
        const qint64 at = args[0].toInteger();
        // An index equal to Count is allowed and adds the line at the end.
        if (at < 0 || at > lines.size())
            throw HostError(QStringLiteral("List index out of bounds (%1)").arg(at));
        lines.insert(qsizetype(at), args[1].toStringRef());
        set_(lines);
        return Value();
    }
    if (is(name, "Exchange")) {
        arity(2);
        // Both indices are checked before anything is swapped.
        lines.swapItemsAt(position(lines, args[0]), position(lines, args[1]));
        set_(lines);
        return Value();
    }
    if (is(name, "SaveToFile")) {
        arity(1);
        QSaveFile file(programFolderPath(args[0].toStringRef()));
        // QSaveFile writes elsewhere first and replaces the file only on commit, so a failed write
        // leaves the old file; the text is encoded in the Windows-1254 code page.
        if (!file.open(QIODevice::WriteOnly)
            || file.write(CodePage::encode(textOfLines(lines), CodePage::Id::Windows1254)) < 0 || !file.commit())
            throw HostError(QStringLiteral("Cannot write '%1': %2").arg(args[0].toStringRef(), file.errorString()));
        return Value();
    }
    if (is(name, "LoadFromFile")) {
        arity(1);
        QFile file(programFolderPath(args[0].toStringRef()));
        if (!file.open(QIODevice::ReadOnly))
            throw HostError(QStringLiteral("Cannot open '%1': %2").arg(args[0].toStringRef(), file.errorString()));
        // Loading goes through store, so a sorted list comes in sorted.
        store(linesOfText(CodePage::decodeTextFile(file.readAll())));
        return Value();
    }
    if (is(name, "Free")) {
        // The list goes when the last variable holding it does.
        arity(0);
        return Value();
    }
    return std::nullopt;
}

std::optional<Value> StringsObject::indexedProperty(const QString& name, const ValueList& indices)
{
    if (indices.size() != 1)
        return std::nullopt;
    const QStringList lines = get_();
    // An empty name is the default index, so List[i] reads the same as Strings[i].
    if (name.isEmpty() || is(name, "Strings"))
        return Value(lines[position(lines, indices[0])]);
    if (is(name, "Names"))
        return Value(nameOf(lines[position(lines, indices[0])]));
    if (is(name, "ValueFromIndex")) {
        const QString& line = lines[position(lines, indices[0])];
        // Without '=' the found position is -1, so the whole line comes back: "a=1" gives "1",
        // "abc" gives "abc".
        return Value(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    }
    if (is(name, "Values")) {
        const qsizetype at = indexOfName(lines, indices[0].toStringRef());
        // A name no line has reads as an empty string.
        return Value(at < 0 ? QString() : lines[at].mid(lines[at].indexOf(QLatin1Char('=')) + 1));
    }
    return std::nullopt;
}

bool StringsObject::setIndexedProperty(const QString& name, const ValueList& indices, const Value& value)
{
    if (indices.size() != 1)
        return false;
    QStringList lines = get_();
    if (name.isEmpty() || is(name, "Strings")) {
        lines[position(lines, indices[0])] = value.toStringRef();
    } else if (is(name, "Values")) {
        const QString key = indices[0].toStringRef();
        const qsizetype at = indexOfName(lines, key);
        const QString text = value.toStringRef();
        // An empty text removes the named line; otherwise it replaces that line or is added at the
        // end, written with the key as the script gave it. An empty text for a name not present
        // changes nothing.
        if (text.isEmpty() && at >= 0)
            lines.removeAt(at);
        else if (at >= 0)
            lines[at] = key + QLatin1Char('=') + text;
        else if (!text.isEmpty())
            lines.append(key + QLatin1Char('=') + text);
    } else {
        return false;
    }
    // Written back through store, so a sorted list stays sorted after the change.
    store(lines);
    return true;
}

} // namespace kb::script
