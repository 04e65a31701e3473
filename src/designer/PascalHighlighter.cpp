/*
 * Colours each line of script text in one left-to-right scan, deciding at each position whether a
 * comment, string, number, identifier or other character starts there. A brace or paren comment
 * still open at the end of a line is stored as the block state, so the next line first finishes
 * that comment through commentFrom before its own scan begins. Reserved words match
 * case-insensitively against a fixed set; other identifiers keep the default format.
 */
#include "designer/PascalHighlighter.h"

#include <QSet>

namespace kb::designer {

namespace {

bool isReservedWord(const QString& word)
{
    // Built once on first use and compared in lower case, so BEGIN, Begin and begin all count as
    // reserved.
    static const QSet<QString> words = {
        QStringLiteral("and"),      QStringLiteral("array"),     QStringLiteral("begin"),   QStringLiteral("case"),
        QStringLiteral("const"),    QStringLiteral("div"),       QStringLiteral("do"),      QStringLiteral("downto"),
        QStringLiteral("else"),     QStringLiteral("end"),       QStringLiteral("except"),  QStringLiteral("finally"),
        QStringLiteral("for"),      QStringLiteral("forward"),   QStringLiteral("function"), QStringLiteral("if"),
        QStringLiteral("in"),       QStringLiteral("inherited"), QStringLiteral("mod"),     QStringLiteral("nil"),
        QStringLiteral("not"),      QStringLiteral("of"),        QStringLiteral("on"),      QStringLiteral("or"),
        QStringLiteral("out"),      QStringLiteral("procedure"), QStringLiteral("program"), QStringLiteral("raise"),
        QStringLiteral("record"),   QStringLiteral("repeat"),    QStringLiteral("shl"),     QStringLiteral("shr"),
        QStringLiteral("then"),     QStringLiteral("to"),        QStringLiteral("try"),     QStringLiteral("type"),
        QStringLiteral("until"),    QStringLiteral("uses"),      QStringLiteral("var"),     QStringLiteral("while"),
        QStringLiteral("with"),     QStringLiteral("xor"),
    };
    return words.contains(word.toLower());
}

} // namespace

// The four formats are set up once here and reused for every block.
PascalHighlighter::PascalHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    keyword_.setForeground(QColor(0x00, 0x00, 0x80));
    keyword_.setFontWeight(QFont::Bold);
    string_.setForeground(QColor(0x00, 0x00, 0xff));
    number_.setForeground(QColor(0x00, 0x80, 0x80));
    comment_.setForeground(QColor(0x00, 0x80, 0x00));
    comment_.setFontItalic(true);
}

int PascalHighlighter::commentFrom(const QString& text, int start, State kind)
{
    const QString close = kind == BraceComment ? QStringLiteral("}") : QStringLiteral("*)");
    const int end = text.indexOf(close, start);
    // With no close on this line, the whole rest of the line is comment, and the block state hands
    // the comment's kind to the next line.
    if (end < 0) {
        setFormat(start, text.size() - start, comment_);
        setCurrentBlockState(kind);
        return int(text.size());
    }
    // Example: "{ x } y" from 0 finds '}' at 4, so positions 0 to 4 are coloured and the scan
    // resumes at 5.
    const int after = end + int(close.size());
    setFormat(start, after - start, comment_);
    return after;
}

void PascalHighlighter::highlightBlock(const QString& text)
{
    // Reset first so that a line which no longer ends inside a comment stops passing the state on;
    // Qt rehighlights the following block when a block's state changes.
    setCurrentBlockState(Code);
    int at = 0;
    // Continues a comment opened on an earlier line before anything else on this line is scanned.
    if (previousBlockState() == BraceComment || previousBlockState() == ParenComment)
        at = commentFrom(text, 0, State(previousBlockState()));
    const int size = int(text.size());
    while (at < size) {
        const QChar c = text[at];
        if (c == QLatin1Char('{')) {
            at = commentFrom(text, at, BraceComment);
        } else if (c == QLatin1Char('(') && at + 1 < size && text[at + 1] == QLatin1Char('*')) {
            at = commentFrom(text, at, ParenComment);
        } else if (c == QLatin1Char('/') && at + 1 < size && text[at + 1] == QLatin1Char('/')) {
            // A // comment runs to the line's end and never sets a block state.
            setFormat(at, size - at, comment_);
            at = size;
        } else if (c == QLatin1Char('\'')) {
            // Scans to the first quote not followed by another; a doubled quote is skipped as two
            // characters. Example: 'it''s' stops at index 6, so all seven characters are coloured.
            int end = at + 1;
            // '' inside a string is a quote.
            while (end < size && !(text[end] == QLatin1Char('\'') && (end + 1 >= size || text[end + 1] != QLatin1Char('\''))))
                end += text[end] == QLatin1Char('\'') ? 2 : 1;
            // Includes the closing quote; an unterminated string is coloured to the line's end.
            end = qMin(end + 1, size);
            setFormat(at, end - at, string_);
            at = end;
        } else if (c.isDigit() || (c == QLatin1Char('$') && at + 1 < size && text[at + 1].isLetterOrNumber())) {
            // Digits, letters and dots continue a number, so $FF and 1.5e3 are coloured whole. A $
            // counts only when a letter or digit follows it.
            int end = at + 1;
            while (end < size && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('.')))
                ++end;
            setFormat(at, end - at, number_);
            at = end;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int end = at + 1;
            while (end < size && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_')))
                ++end;
            // Only reserved words get a format; other identifiers are skipped past so their
            // letters are not read as numbers.
            if (isReservedWord(text.mid(at, end - at)))
                setFormat(at, end - at, keyword_);
            at = end;
        } else {
            // Any other character keeps the default format.
            ++at;
        }
    }
}

} // namespace kb::designer
