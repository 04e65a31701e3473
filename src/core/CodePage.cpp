#include "core/CodePage.h"

#include <QStringDecoder>

#include <stdexcept>
#include <string>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace kb {
namespace {

const char* icuName(CodePage::Id codePage)
{
    switch (codePage) {
    case CodePage::Id::Windows1254: return "windows-1254";
    case CodePage::Id::Oem857: return "ibm-857";
    }
    return "windows-1254";
}

// ICU's own substitution skips "default ignorable" characters (U+FEFF, U+200B,
// ...) without a trace; every character the code page lacks becomes '?', so
// that a name never loses a character on its way to a file.
void substituteEveryMissing(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                            UConverterCallbackReason reason, UErrorCode* error)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *error = U_ZERO_ERROR;
    ucnv_cbFromUWriteSub(args, 0, error);
}

// One converter per call: converters are cheap to open (ICU shares their tables)
// and must not be shared between threads.
class Converter {
public:
    explicit Converter(CodePage::Id codePage)
    {
        UErrorCode status = U_ZERO_ERROR;
        converter_ = ucnv_open(icuName(codePage), &status);
        if (U_SUCCESS(status))
            ucnv_setSubstChars(converter_, "?", 1, &status);
        if (U_SUCCESS(status))
            ucnv_setFromUCallBack(converter_, substituteEveryMissing, nullptr, nullptr, nullptr, &status);
        if (U_FAILURE(status)) {
            ucnv_close(converter_);
            throw std::runtime_error(std::string("Code page converter unavailable: ") + icuName(codePage)
                                     + " (" + u_errorName(status) + ")");
        }
    }
    ~Converter() { ucnv_close(converter_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    UConverter* get() const { return converter_; }

private:
    UConverter* converter_ = nullptr;
};

void throwOnFailure(UErrorCode status)
{
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("Code page conversion failed: ") + u_errorName(status));
}

// ICU's IBM tables rotate the control bytes 0x1A, 0x1C and 0x7F; Windows keeps
// 0x00-0x7F of every code page as they are, and printer codes rely on that.
bool keepsAscii(CodePage::Id codePage) { return codePage == CodePage::Id::Oem857; }

QByteArray encodeWithIcu(const UChar* text, qsizetype size, CodePage::Id codePage)
{
    Converter converter(codePage);
    QByteArray bytes(size + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()), text, int32_t(size), &status);
    throwOnFailure(status);
    bytes.truncate(length);
    return bytes;
}

QString decodeWithIcu(const char* bytes, qsizetype size, CodePage::Id codePage)
{
    Converter converter(codePage);
    QString text(size + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()), bytes,
                                         int32_t(size), &status);
    throwOnFailure(status);
    text.truncate(length);
    return text;
}

} // namespace

// Both code pages are single-byte: one character never takes more than one byte,
// and one byte never more than one UTF-16 unit, so the sizes above are exact bounds.
QByteArray CodePage::encode(const QString& text, Id codePage)
{
    const auto* units = reinterpret_cast<const UChar*>(text.utf16());
    if (!keepsAscii(codePage))
        return encodeWithIcu(units, text.size(), codePage);
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && units[end] < 0x80)
            ++end;
        for (; at < end; ++at)
            bytes.append(char(units[at]));
        while (end < text.size() && units[end] >= 0x80)
            ++end;
        if (end > at)
            bytes.append(encodeWithIcu(units + at, end - at, codePage));
        at = end;
    }
    return bytes;
}

QString CodePage::decode(const QByteArray& bytes, Id codePage)
{
    if (!keepsAscii(codePage))
        return decodeWithIcu(bytes.constData(), bytes.size(), codePage);
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = at;
        while (end < bytes.size() && uchar(bytes[end]) < 0x80)
            ++end;
        for (; at < end; ++at)
            text.append(QChar(uchar(bytes[at])));
        while (end < bytes.size() && uchar(bytes[end]) >= 0x80)
            ++end;
        if (end > at)
            text.append(decodeWithIcu(bytes.constData() + at, end - at, codePage));
        at = end;
    }
    return text;
}

QString CodePage::decodeTextFile(const QByteArray& bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Bom))
        return QString::fromUtf8(bytes.mid(utf8Bom.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decode(bytes, Id::Windows1254);
}

} // namespace kb
