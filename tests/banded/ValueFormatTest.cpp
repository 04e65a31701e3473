// Numbers are written without asking the locale for each value; what the
// memo shows must stay what the locale itself writes, in every locale.
#include "banded/ValueFormat.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace kb::banded;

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

QLocale withoutGroups(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString plain(const QLocale& locale, double v, char form, int precision)
{
    return withoutGroups(locale).toString(v, form, precision);
}

const double kValues[] = {0.0, -0.0, 1, -1, 2.5, -7.125, 0.1 + 0.2, 1.005, 2.675, 0.0001, 0.00009999, 1e-7, -0.001,
                          -0.004, -0.006, -0.005, -0.015, 0.125, 0.375, 2.345, 1234.5678, 0.18 * 1234.5, 1e-3 * 7, 123456.789, 1234567890123.45, 99999999999999.9, 1e14, 1e15, 123456789012345678.0,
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
            if (std::isfinite(v) && std::abs(v) < 1e15) {
                EXPECT_EQ(FormatValue(v, numeric(QStringLiteral("%d"))), withoutGroups(locale).toString(qlonglong(std::llround(v))));
            }
        }
    }
}

} // namespace
