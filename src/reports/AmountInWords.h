#pragma once

#include <QString>

namespace kb {

// A whole number in Turkish words, run together without blanks (1250 gives
// "BinİkiYüzElli"); the number is rounded first. Empty for 0 and below. A
// number of more than fifteen digits has no words here and is written in digits.
QString NumberInWords(double number);

// An amount of lira and kuruş in words: "OnİkiTL-OtuzBeşKR" for 12.35. The
// kuruş are rounded to the nearest whole one, halves to the even neighbour,
// and 100 kuruş carry into the lira.
QString AmountInWords(double amount);

} // namespace kb
