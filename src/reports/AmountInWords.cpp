/*
 * Turns numbers into Turkish words run together. A number is rounded, padded to fifteen digits and
 * cut into five three-digit groups, from trillions down to units. Each non-zero group is written
 * with groupInWords followed by its scale word. AmountInWords splits an amount into lira and kuruş
 * and spells each part with NumberInWords.
 */
#include "reports/AmountInWords.h"

#include <QStringList>
#include <cmath>

namespace kb {
namespace {

const char* const kUnits[] = {"", "Bir", "İki", "Üç", "Dört", "Beş", "Altı", "Yedi", "Sekiz", "Dokuz"};
const char* const kTens[] = {"", "On", "Yirmi", "Otuz", "Kırk", "Elli", "Altmış", "Yetmiş", "Seksen", "Doksan"};

// Three digits (0 to 999) in words; empty for 0.
QString groupInWords(int group)
{
    // e.g. 125 gives "Yüz" + "Yirmi" + "Beş". A hundreds digit of 1 drops "Bir", so 100 is just
    // "Yüz".
    const int hundreds = group / 100;
    const int tens = group / 10 % 10;
    const int units = group % 10;
    QString words;
    if (hundreds == 1)
        words += QStringLiteral("Yüz");
    else if (hundreds > 1)
        words += QString::fromUtf8(kUnits[hundreds]) + QStringLiteral("Yüz");
    words += QString::fromUtf8(kTens[tens]);
    words += QString::fromUtf8(kUnits[units]);
    return words;
}

} // namespace

QString NumberInWords(double number)
{
    if (!(number > 0))
        return {};
    const double rounded = std::round(number);  // half away from zero, as the "0" format does
    if (rounded >= 1e15)
        return QString::number(rounded, 'f', 0);
    // e.g. 1250 becomes "000000000001250". Its only non-zero groups are 001 and 250, which give
    // "Bin" and "İkiYüzElli".
    const QString digits = QStringLiteral("%1").arg(qlonglong(rounded), 15, 10, QLatin1Char('0'));
    static const char* const kScales[] = {"Trilyon", "Milyar", "Milyon", "Bin", ""};
    QString words;
    for (int at = 0; at < 5; ++at) {
        const int group = digits.mid(at * 3, 3).toInt();
        if (group == 0)
            continue;
        // "Bin" alone for one thousand: not "BirBin".
        if (at == 3 && group == 1)
            words += QStringLiteral("Bin");
        else
            words += groupInWords(group) + QString::fromUtf8(kScales[at]);
    }
    return words;
}

QString AmountInWords(double amount)
{
    double lira = std::trunc(amount);
    double kurus = std::nearbyint((amount - lira) * 100);  // the default rounding mode: halves to even
    // e.g. 1.999 gives 1 lira and 99.9 kuruş, which rounds to 100. That carries to 2 lira and 0
    // kuruş, written "İkiTL-KR" because zero has no words.
    if (kurus >= 100) {
        kurus = 0;
        lira += 1;
    }
    return NumberInWords(lira) + QStringLiteral("TL") + QStringLiteral("-") + NumberInWords(kurus) + QStringLiteral("KR");
}

} // namespace kb
