#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace kb::designer {

// Colours the script language: reserved words, strings, numbers and the
// three kinds of comment ({ }, (* *) over several lines, // to the line's end).
class PascalHighlighter final : public QSyntaxHighlighter {
public:
    explicit PascalHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    // The block state: which multi-line comment is still open at the line's end.
    enum State { Code = 0, BraceComment = 1, ParenComment = 2 };
    // Colours an open comment from start; returns where it ends (text's size when still open).
    int commentFrom(const QString& text, int start, State kind);

    QTextCharFormat keyword_;
    QTextCharFormat string_;
    QTextCharFormat number_;
    QTextCharFormat comment_;
};

} // namespace kb::designer
