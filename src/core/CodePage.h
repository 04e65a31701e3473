#pragma once

#include <QByteArray>
#include <QString>

namespace kb {

// Conversion between the program's Unicode texts and the single-byte code pages
// of its edges: files the program calls ANSI are Windows-1254, bytes for raw
// text printers are OEM 857. Both code pages carry every Turkish letter.
class CodePage {
public:
    enum class Id { Windows1254, Oem857 };

    // A character the code page lacks becomes '?' (one per character, also for
    // characters outside the Basic Multilingual Plane).
    static QByteArray encode(const QString& text, Id codePage);
    // A byte the code page leaves undefined becomes U+FFFD.
    static QString decode(const QByteArray& bytes, Id codePage);

    // A text file the program reads (settings, scripts, templates): UTF-8 when
    // it starts with a byte-order mark or is valid UTF-8 throughout, as a file
    // saved by a current editor is; Windows-1254 otherwise.
    static QString decodeTextFile(const QByteArray& bytes);
};

} // namespace kb
