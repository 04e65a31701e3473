#include "banded/PdfObjectWriter.h"

namespace kb::banded {

PdfObjectWriter::PdfObjectWriter(const QString& path) : file_(path) {}

bool PdfObjectWriter::open()
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = file_.errorString();
        return false;
    }
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    return !failed_;
}

void PdfObjectWriter::begin(int number)
{
    if (offsets_.size() <= number)
        offsets_.resize(number + 1);
    offsets_[number] = offset_;
    write(QByteArray::number(number) + " 0 obj\n");
}

void PdfObjectWriter::object(int number, const QByteArray& body)
{
    begin(number);
    write(body);
    write("\nendobj\n");
}

void PdfObjectWriter::stream(int number, const QByteArray& dictionary, QByteArrayView data)
{
    const QByteArrayView packed = deflate_.pack(data);
    if (packed.isEmpty() && !data.isEmpty()) {
        failed_ = true;
        error_ = QStringLiteral("a stream could not be packed");
        return;
    }
    begin(number);
    write("<<" + dictionary + "/Filter/FlateDecode/Length " + QByteArray::number(packed.size())
          + ">>\nstream\n");
    write(packed);
    write("\nendstream\nendobj\n");
}

void PdfObjectWriter::write(QByteArrayView data)
{
    if (file_.write(data.data(), data.size()) != data.size())
        failed_ = true;
    offset_ += data.size();
}

bool PdfObjectWriter::finish(int objects, const QByteArray& trailer)
{
    const qint64 xref = offset_;
    offsets_.resize(objects);
    QByteArray table = "xref\n0 " + QByteArray::number(objects) + "\n0000000000 65535 f \n";
    for (int i = 1; i < objects; ++i)
        table += QByteArray::number(offsets_.at(i)).rightJustified(10, '0') + " 00000 n \n";
    write(table);
    write("trailer\n<</Size " + QByteArray::number(objects) + trailer + ">>\nstartxref\n" + QByteArray::number(xref)
          + "\n%%EOF\n");
    file_.close();
    if (!failed_ && file_.error() == QFileDevice::NoError)
        return true;
    if (error_.isEmpty())
        error_ = file_.errorString();
    return false;
}

} // namespace kb::banded
