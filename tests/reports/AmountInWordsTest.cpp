/*
 * Checks the text that NumberInWords and AmountInWords build from a double, case by case from two
 * tables. Each table pairs an input with the exact UTF-8 text expected, and the input is streamed
 * with each failure.
 */
#include "reports/AmountInWords.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

struct WordsCase {
    double number;
    const char* words;
};

// Zero and negatives give empty text, and groups run together with no separator. A leading one is
// dropped before "Yüz" and "Bin" but kept before "Milyon". 47.5 is rounded up, and 1e15 is too
// large for the words, so it comes back as plain digits.
TEST(NumberInWords, ReadsEveryGroupRunTogether)
{
    const WordsCase cases[] = {
        {0, ""},
        {-5, ""},
        {1, "Bir"},
        {10, "On"},
        {100, "Yüz"},
        {200, "İkiYüz"},
        {1000, "Bin"},
        {1001, "BinBir"},
        {2000, "İkiBin"},
        {1250, "BinİkiYüzElli"},
        {11000, "OnBirBin"},
        {1000000, "BirMilyon"},
        {1001000, "BirMilyonBin"},
        {2000000000, "İkiMilyar"},
        {3000000000000.0, "ÜçTrilyon"},
        {999999999999999.0, "DokuzYüzDoksanDokuzTrilyonDokuzYüzDoksanDokuzMilyarDokuzYüzDoksanDokuzMilyon"
                            "DokuzYüzDoksanDokuzBinDokuzYüzDoksanDokuz"},
        {47.5, "KırkSekiz"},
        {1e15, "1000000000000000"},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(NumberInWords(c.number), QString::fromUtf8(c.words)) << c.number;
}

// The lira part is written before "TL-" and the kuruş part before "KR", and either part is empty
// when it is zero. 12.999 carries into the lira part as 13 with no kuruş left. A negative amount
// leaves both parts empty.
TEST(AmountInWords, LiraAndKurusWithTheCarry)
{
    const WordsCase cases[] = {
        {12.35, "OnİkiTL-OtuzBeşKR"},
        {12.999, "OnÜçTL-KR"},
        {0.5, "TL-ElliKR"},
        {1000, "BinTL-KR"},
        {0.125, "TL-OnİkiKR"},  // 12.5 kuruş: halves go to the even neighbour
        {-3.5, "TL-KR"},
    };
    for (const WordsCase& c : cases)
        EXPECT_EQ(AmountInWords(c.number), QString::fromUtf8(c.words)) << c.number;
}

} // namespace
} // namespace kb
