#pragma once

#include "banded/PdfDeflate.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace kb::banded {

// Writes a PDF's numbered objects into its file as they are given, packing
// streams, and at the end the cross-reference table that finds them.
class PdfObjectWriter {
public:
    explicit PdfObjectWriter(const QString& path);

    // Creates the file and writes the header.
    bool open();
    // Object Number holding Body ("<<...>>").
    void object(int number, const QByteArray& body);
    // Object Number: a stream of Data (packed) with the entries of Dictionary.
    void stream(int number, const QByteArray& dictionary, QByteArrayView data);
    // Writes the cross-reference table of objects 1 .. Objects - 1 and the
    // trailer with the entries of Trailer, and closes the file.
    bool finish(int objects, const QByteArray& trailer);
    QString errorString() const { return error_; }

private:
    void begin(int number);
    void write(QByteArrayView data);

    QFile file_;
    QString error_;
    PdfDeflate deflate_;
    qint64 offset_ = 0;
    QList<qint64> offsets_;
    bool failed_ = false;
};

} // namespace kb::banded
