#include "data/dataset/SqlParameters.h"

namespace kb::data {
namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Index just past the quoted text or comment that starts at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    auto skipTo = [&](QChar close) {
        const qsizetype end = text.indexOf(close, i + 1);
        return end < 0 ? text.size() : end + 1;
    };
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return skipTo(c);  // a doubled quote is simply two quoted texts in a row
    if (c == QLatin1Char('['))
        return skipTo(QLatin1Char(']'));
    if (text.mid(i, 2) == QLatin1String("--")) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? text.size() : end + 1;
    }
    if (text.mid(i, 2) == QLatin1String("/*")) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? text.size() : end + 2;
    }
    return i;
}

} // namespace

ParameterizedSql parameterizeSql(const QString& text)
{
    ParameterizedSql result;
    result.sql.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype skipped = skipQuotedOrComment(text, i);
        if (skipped > i) {
            result.sql += QStringView(text).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        if (text[i] != QLatin1Char(':')) {
            result.sql += text[i++];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char(':')) {
            result.sql += QLatin1Char(':');
            i += 2;
            continue;
        }
        // A name starts with a letter, so a time such as #10:30# stays as written.
        qsizetype end = i + 1;
        if (end < text.size() && (text[end].isLetter() || text[end] == QLatin1Char('_'))) {
            while (end < text.size() && isNameChar(text[end]))
                ++end;
        }
        if (end == i + 1) {
            result.sql += text[i++];
            continue;
        }
        result.names << text.mid(i + 1, end - i - 1);
        result.sql += QLatin1Char('?');
        i = end;
    }
    return result;
}

} // namespace kb::data
