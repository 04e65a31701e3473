// Numbers are written without asking the locale for each value; what the
// memo shows must stay what the locale itself writes, in every locale.
#include "banded/ValueFormat.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace kb::banded;

// Sets the default locale for one scope and restores the earlier one afterwards. previous_ is
// built as the default at that moment, before the constructor body changes it.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

DisplayFormat numeric(const QString& format)
{
    DisplayFormat f;
    f.kind = DisplayFormat::Kind::Numeric;
    f.format = format;
    return f;
}

// Turns group separators off, so the expected strings carry none.
QLocale withoutGroups(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString plain(const QLocale& locale, double v, char form, int precision)
{
    return withoutGroups(locale).toString(v, form, precision);
}

// The values include decimals that binary cannot hold exactly (1.005, 2.675, 2.345) and sums like
// 0.1 + 0.2. They also cover magnitudes near and past 1e15, tiny and huge exponents, signed zero,
// infinity and NaN.
const double kValues[] = {0.0, -0.0, 1, -1, 2.5, -7.125, 0.1 + 0.2, 1.005, 2.675, 0.0001, 0.00009999, 1e-7, -0.001,
                          -0.004, -0.006, -0.005, -0.015, 0.125, 0.375, 2.345, 1.845, 8.345, 0.0625, -0.0625, 1234.875, 0.045, 1234.5678, 0.18 * 1234.5, 1e-3 * 7, 123456.789, 1234567890123.45, 99999999999999.9, 1e14, 1e15, 123456789012345678.0,
                          1e300, -1e-300, 1e-20, 12345678901234.25, 123456789012344.5, 0.30000000000000004, 99999999999999.99, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};

TEST(ValueFormatTest, NumbersReadAsTheLocaleWritesThem)
{
    for (const char* name : {"C", "en_US", "tr_TR", "de_DE", "ar_EG", "fa_IR", "sv_SE"}) {
        const QLocale locale(QString::fromLatin1(name));
        DefaultLocale scope(locale);
        for (const double v : kValues) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
            // Whole numbers are written as integers, others with 15 digits.
            const bool whole = std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15;
            EXPECT_EQ(FormatValue(v, DisplayFormat()),
                      whole ? withoutGroups(locale).toString(qlonglong(v)) : plain(locale, v, 'g', 15));
            EXPECT_EQ(FormatValue(v, numeric(QStringLiteral("%2.2f"))), plain(locale, v, 'f', 2));
            EXPECT_EQ(FormatValue(v, numeric(QStringLiteral("%.0f"))), plain(locale, v, 'f', 0));
            EXPECT_EQ(FormatValue(v, numeric(QStringLiteral("0.000"))), plain(locale, v, 'f', 3));
            // llround rounds halves away from zero and needs a finite value that fits, so %d is
            // only checked below 1e15.
            if (std::isfinite(v) && std::abs(v) < 1e15) {
                EXPECT_EQ(FormatValue(v, numeric(QStringLiteral("%d"))), withoutGroups(locale).toString(qlonglong(std::llround(v))));
            }
        }
    }
}

// Prices times rates land on and near halves of the last decimal; each is
// rounded as the locale rounds it (an exact half away from zero).
TEST(ValueFormatTest, RoundingOnAndNearHalvesIsTheLocales)
{
    for (const char* name : {"C", "tr_TR"}) {
        const QLocale locale(QString::fromLatin1(name));
        DefaultLocale scope(locale);
        // And numbers of every size, with as many decimals as they come or a few.
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> unit(-1, 1);
        std::uniform_int_distribution<int> exponent(-6, 15), decimals(0, 6);
        QList<double> values;
        // k from -4000 to 40000 gives 44001 steps of four values: thousandths, eighths times 0.18,
        // k × 0.0125 and sixty-fourths. Many of these land on or just beside halves of the last
        // shown decimal.
        for (int k = -4000; k <= 40000; ++k)
            values << k / 1000.0 << k / 8.0 * 0.18 << k * 0.05 / 4 << k / 64.0;
        for (int i = 0; i < 30000; ++i) {
            // Each random magnitude lies between 1e-6 and 1e15 in size, and is also added again
            // rounded to 0 to 6 decimals.
            const double v = unit(random) * std::pow(10.0, exponent(random));
            const double scale = std::pow(10.0, decimals(random));
            values << v << std::round(v * scale) / scale;
        }
        for (const double v : values) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
            const bool whole = v == std::floor(v) && std::abs(v) < 1e15;
            // ASSERT stops at the first mismatch, since the list holds about 236000 values.
            ASSERT_EQ(FormatValue(v, DisplayFormat()), whole ? withoutGroups(locale).toString(qlonglong(v)) : plain(locale, v, 'g', 15));
            ASSERT_EQ(FormatValue(v, numeric(QStringLiteral("%2.2f"))), plain(locale, v, 'f', 2));
            ASSERT_EQ(FormatValue(v, numeric(QStringLiteral("%.1f"))), plain(locale, v, 'f', 1));
            ASSERT_EQ(FormatValue(v, numeric(QStringLiteral("0.000"))), plain(locale, v, 'f', 3));
        }
    }
}

TEST(ValueFormatTest, IntegersAreWrittenWholeHoweverLong)
{
    for (const char* name : {"C", "tr_TR", "ar_EG"}) {
        const QLocale locale(QString::fromLatin1(name));
        DefaultLocale scope(locale);
        // 123456789012345678 lies past the range a double holds exactly, and the smallest
        // qlonglong has no positive counterpart, so both must be written from the integer itself.
        for (const qlonglong v : {0LL, -7LL, 123456789012345678LL, std::numeric_limits<qlonglong>::min()}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
            EXPECT_EQ(FormatValue(QVariant(v), DisplayFormat()), withoutGroups(locale).toString(v));
        }
        // An int variant must be written the same way.
        EXPECT_EQ(FormatValue(QVariant(int(-42)), DisplayFormat()), withoutGroups(locale).toString(-42));
    }
}

} // namespace
