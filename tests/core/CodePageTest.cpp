/*
 * Checks kb::CodePage::encode and decode for Windows-1254 and OEM 857. One parameterised suite
 * runs over both code pages, and a separate test shows where they differ. Each case pairs a code
 * page with the bytes expected for kTurkishLetters. The tests check round trips, '?' for
 * characters a page lacks, and ASCII, control codes included, passing unchanged.
 */
#include "core/CodePage.h"

#include <gtest/gtest.h>

using kb::CodePage;

namespace {

// Twelve letters, lower case first and then upper case; each byte string in the cases below holds
// twelve bytes in this same order.
const QString kTurkishLetters = QStringLiteral("çğıİöşüÇĞÖŞÜ");

struct CodePageCase {
    CodePage::Id codePage;
    const char* bytesOfTurkishLetters;
};

class CodePageTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, TurkishLettersHaveTheirBytesAndComeBack)
{
    // Built from a C string, so it would end at a zero byte; none of the case strings contains
    // one.
    const QByteArray expected(GetParam().bytesOfTurkishLetters);
    const QByteArray bytes = CodePage::encode(kTurkishLetters, GetParam().codePage);
    // Comparing space-separated hex makes a failure print the differing bytes one by one.
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(CodePage::decode(bytes, GetParam().codePage), kTurkishLetters);
}

TEST_P(CodePageTest, MissingCharactersBecomeQuestionMarks)
{
    // Cyrillic, CJK and an emoji (two UTF-16 units, one character) are in neither code page.
    const QByteArray bytes = CodePage::encode(QStringLiteral("aжb中c😀d"), GetParam().codePage);
    EXPECT_EQ(bytes, QByteArray("a?b?c?d"));
    // Invisible ones too (a byte-order mark, a zero-width space).
    EXPECT_EQ(CodePage::encode(QStringLiteral("a\uFEFFb\u200Bc"), GetParam().codePage), QByteArray("a?b?c"));
}

TEST_P(CodePageTest, PlainAsciiAndEmptyTextsPassUnchanged)
{
    // Backslash, semicolon, quotes and equals sign are all below 0x80 and are expected back byte
    // for byte.
    const QString ascii = QStringLiteral("DB\\ZENVARO.MDB;x=\"1\"");
    EXPECT_EQ(CodePage::encode(ascii, GetParam().codePage), ascii.toLatin1());
    EXPECT_EQ(CodePage::decode(ascii.toLatin1(), GetParam().codePage), ascii);
    EXPECT_TRUE(CodePage::encode(QString(), GetParam().codePage).isEmpty());
    EXPECT_TRUE(CodePage::decode(QByteArray(), GetParam().codePage).isEmpty());
}

TEST_P(CodePageTest, EveryAsciiByteIncludingControlCodesIsKept)
{
    QByteArray bytes;
    for (int code = 0; code < 0x80; ++code)
        bytes.append(char(code));
    // fromLatin1 maps each byte to the character of the same number, so text holds all 128
    // characters from 0x00 to 0x7F.
    const QString text = QString::fromLatin1(bytes);
    EXPECT_EQ(CodePage::encode(text, GetParam().codePage).toHex(' '), bytes.toHex(' '));
    EXPECT_EQ(CodePage::decode(bytes, GetParam().codePage), text);
    // Between letters of the upper half too.
    EXPECT_EQ(CodePage::encode(QStringLiteral("ş\x1cç\x7fı\x1a"), GetParam().codePage).toHex(' '),
              CodePage::encode(QStringLiteral("ş"), GetParam().codePage).append('\x1c').toHex(' ')
                  + ' ' + CodePage::encode(QStringLiteral("ç"), GetParam().codePage).append('\x7f').toHex(' ') + ' '
                  + CodePage::encode(QStringLiteral("ı"), GetParam().codePage).append('\x1a').toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Both, CodePageTest,
    ::testing::Values(CodePageCase{CodePage::Id::Windows1254,
                                   "\xE7\xF0\xFD\xDD\xF6\xFE\xFC\xC7\xD0\xD6\xDE\xDC"},
                      CodePageCase{CodePage::Id::Oem857,
                                   "\x87\xA7\x8D\x98\x94\x9F\x81\x80\xA6\x99\x9E\x9A"}),
    [](const auto& info) {
        // Gives the two instances readable names in the test output.
        return info.param.codePage == CodePage::Id::Windows1254 ? "Windows1254" : "Oem857";
    });

TEST(CodePage, TheTwoCodePagesDiffer)
{
    // The euro sign is in 1254 only, and one byte stands for different letters.
    EXPECT_EQ(CodePage::encode(QStringLiteral("€"), CodePage::Id::Windows1254), QByteArray("\x80"));
    EXPECT_EQ(CodePage::encode(QStringLiteral("€"), CodePage::Id::Oem857), QByteArray("?"));
    EXPECT_EQ(CodePage::decode(QByteArray("\xFD"), CodePage::Id::Windows1254), QStringLiteral("ı"));
    EXPECT_EQ(CodePage::decode(QByteArray("\xFD"), CodePage::Id::Oem857), QStringLiteral("²"));
}

} // namespace
