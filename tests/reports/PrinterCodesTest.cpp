/*
 * Tests turning printer-code groups such as <027015> into characters, one character per three
 * decimal digits. ExpandPrinterCodes puts the decoded characters where the group stood and adds
 * one blank for each character of the group, so the visible text shifts right by those blanks. A
 * bad group triggers a warning through the scripted user interface and keeps whatever was decoded
 * before it. DecodePrinterCodes returns the characters alone.
 */
#include "reports/PrinterCodes.h"

#include "core/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

const QString kBadCodes = QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı");

TEST(ExpandPrinterCodes, CodesComeFirstAndTheBlanksKeepTheWidth)
{
    ScriptedUserInterface user;
    // Routes messages to user for as long as this scope lasts.
    ScopedUserInterface scoped(user);
    const QString esc(QChar(27));
    struct Case {
        QString line;
        QString expanded;
    };
    // "<027015>" is 8 characters long, so it becomes two code characters followed by 8 blanks;
    // spaces inside a group are skipped when reading the digits.
    const Case cases[] = {
        {QStringLiteral("<027015>Baslik"), esc + QChar(15) + QStringLiteral("        Baslik")},
        {QStringLiteral("A < 027 071 > B"), QStringLiteral("A ") + esc + QChar(71) + QStringLiteral("            B")},
        {QStringLiteral("<027><015>"), esc + QStringLiteral("     ") + QChar(15) + QStringLiteral("     ")},
        // A ">" before the first "<" is a field marker, not the end of a code.
        {QStringLiteral("[>BUSAAT ] <012>"), QStringLiteral("[>BUSAAT ] ") + QChar(12) + QStringLiteral("     ")},
        // Codes that stand for the brackets themselves are decoded once.
        {QStringLiteral("<060062>"), QStringLiteral("<>        ")},
        {QStringLiteral("no codes > here <"), QStringLiteral("no codes > here <")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandPrinterCodes(c.line), c.expanded) << c.line.toStdString();
    EXPECT_TRUE(user.texts().isEmpty());
}

TEST(ExpandPrinterCodes, ABadGroupWarnsAndKeepsWhatWasDecoded)
{
    ScriptedUserInterface user;
    ScopedUserInterface scoped(user);
    // Letters, a last group of only two digits, and a code the decoder refuses; in each case only
    // the leading 027 is decoded and the whole line turns to blanks.
    const QString bad[] = {QStringLiteral("<027ABC>"), QStringLiteral("<02701>"), QStringLiteral("<027999>")};
    for (const QString& line : bad) {
        user.clear();
        EXPECT_EQ(ExpandPrinterCodes(line), QString(QChar(27)) + QString(line.size(), QLatin1Char(' ')));
        EXPECT_EQ(user.texts(MessageKind::Warning), QStringList{kBadCodes}) << line.toStdString();
    }
}

TEST(DecodePrinterCodes, TheLongBillPaperCommand)
{
    // Four codes in one group, decoded without any padding.
    const QString decoded = DecodePrinterCodes(QStringLiteral("<027099048004>"));
    EXPECT_EQ(decoded, QString(QChar(27)) + QChar(99) + QChar(48) + QChar(4));
}

} // namespace
} // namespace kb
