/*
 * Checks the helpers that turn raw input into field values and back into text. fieldValueFor
 * converts an input into the value stored for a field type and size, or throws a DataSetError
 * whose text names the field. fieldText gives a text form that does not depend on the locale.
 * formattedText applies a display format using the default locale's separators. Each table-driven
 * test puts the input into its failure message, so a failing row can be found. The locale test
 * changes the process-wide default QLocale and sets it back at its end.
 */
#include "data/dataset/DataSetError.h"
#include "data/dataset/FieldValues.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

using namespace kb::data;
using kb::db::FieldType;

namespace {

// One accepted case: the field type, the declared size (0 where size plays no part), the raw input
// and the exact value expected back.
struct Accepted {
    FieldType type;
    int size;
    QVariant input;
    QVariant stored;
};

TEST(FieldValues, InputsAreStoredInTheFieldsType)
{
    // Both DateTime text forms in the table must parse to this same value, so one constant serves
    // both rows.
    const QDateTime evening(QDate(2026, 12, 13), QTime(14, 30));
    // Integer trims text and takes whole doubles and booleans, storing them as qlonglong. Null or
    // blank text becomes an invalid QVariant. Float accepts both a comma and a dot as the decimal
    // mark. An empty but non-null string stays an empty string. Memo ignores the size, so sixteen
    // characters pass with size 5.
    const Accepted cases[] = {
        {FieldType::Integer, 0, QStringLiteral(" 42 "), qlonglong(42)},
        {FieldType::Integer, 0, 3.0, qlonglong(3)},
        {FieldType::Integer, 0, true, qlonglong(1)},
        {FieldType::Integer, 0, QString(), QVariant()},
        {FieldType::Integer, 0, QStringLiteral("  "), QVariant()},
        {FieldType::Smallint, 0, -32768, qlonglong(-32768)},
        {FieldType::Float, 0, QStringLiteral("12,5"), 12.5},
        {FieldType::Float, 0, QStringLiteral("12.5"), 12.5},
        {FieldType::Currency, 0, 7, 7.0},
        {FieldType::Boolean, 0, QStringLiteral("True"), true},
        {FieldType::Boolean, 0, QStringLiteral("-1"), true},
        {FieldType::Boolean, 0, 0, false},
        {FieldType::DateTime, 0, QStringLiteral("13.12.2026 14:30"), evening},
        {FieldType::DateTime, 0, QStringLiteral("2026-12-13 14:30:00.000"), evening},
        {FieldType::DateTime, 0, QDate(2026, 12, 13), QDate(2026, 12, 13).startOfDay()},
        {FieldType::String, 5, QStringLiteral("abcde"), QStringLiteral("abcde")},
        {FieldType::String, 5, QString(""), QString("")},
        {FieldType::String, 0, 12.5, QStringLiteral("12.5")},
        {FieldType::Memo, 5, QStringLiteral("longer than five"), QStringLiteral("longer than five")},
    };
    for (const Accepted& c : cases) {
        // "F" is only the field name that error texts quote.
        const QVariant stored = fieldValueFor(c.type, c.size, c.input, QStringLiteral("F"));
        EXPECT_EQ(stored, c.stored) << c.input.toString().toStdString();
        // Checked apart from the value, so a result with the right number but the wrong type also
        // fails, for example an int where qlonglong is expected.
        EXPECT_EQ(stored.typeId(), c.stored.typeId()) << c.input.toString().toStdString();
    }
}

// One refused case; message is the exact text the DataSetError must carry.
struct Refused {
    FieldType type;
    int size;
    QVariant input;
    const char* message;
};

TEST(FieldValues, InputsThatDoNotFitAreRefusedWithTheFieldNamed)
{
    // Fractional doubles are refused for Integer. Range errors quote the type's bounds. Text with
    // a thousands separator is refused even though a comma decimal alone is accepted. Over-long
    // strings report both the length and the limit.
    const Refused cases[] = {
        {FieldType::Integer, 0, QStringLiteral("12a"), "'12a' is not a valid integer value for field 'F'"},
        {FieldType::Integer, 0, 2.5, "'2.5' is not a valid integer value for field 'F'"},
        {FieldType::Smallint, 0, 40000, "40000 is out of range for field 'F' (-32768 to 32767)"},
        {FieldType::Integer, 0, qlonglong(3000000000), "3000000000 is out of range for field 'F' (-2147483648 to 2147483647)"},
        {FieldType::Float, 0, QStringLiteral("abc"), "'abc' is not a valid floating point value for field 'F'"},
        {FieldType::Float, 0, QStringLiteral("1.234,5"), "'1.234,5' is not a valid floating point value for field 'F'"},
        {FieldType::Boolean, 0, QStringLiteral("belki"), "'belki' is not a valid boolean value for field 'F'"},
        {FieldType::DateTime, 0, QStringLiteral("32.13.2026"), "'32.13.2026' is not a valid date and time for field 'F'"},
        {FieldType::String, 5, QStringLiteral("abcdef"), "The value for field 'F' is too long: 6 characters, at most 5 fit"},
    };
    for (const Refused& c : cases) {
        try {
            fieldValueFor(c.type, c.size, c.input, QStringLiteral("F"));
            // Reached only when no exception was thrown. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.input.toString().toStdString();
        } catch (const DataSetError& error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.message));
        }
    }
}

// Booleans come out as True and False, even from an integer 0. Floats use the shortest form, so
// 0.1 + 0.2 reads 0.3 and 1234567 has no exponent. A time of midnight prints the date alone, any
// other time adds seconds, and an invalid value gives a null string.
TEST(FieldValues, TextFormsAreTheSameWhateverTheLocale)
{
    const QDateTime midnight = QDate(2026, 12, 13).startOfDay();
    EXPECT_EQ(fieldText(FieldType::Boolean, true), QStringLiteral("True"));
    EXPECT_EQ(fieldText(FieldType::Boolean, qlonglong(0)), QStringLiteral("False"));
    EXPECT_EQ(fieldText(FieldType::Float, 0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(fieldText(FieldType::Float, 1234567.0), QStringLiteral("1234567"));
    EXPECT_EQ(fieldText(FieldType::DateTime, midnight), QStringLiteral("13.12.2026"));
    // 52200 seconds is 14 hours 30 minutes, so the time part reads 14:30:00.
    EXPECT_EQ(fieldText(FieldType::DateTime, midnight.addSecs(52200)), QStringLiteral("13.12.2026 14:30:00"));
    EXPECT_EQ(fieldText(FieldType::Integer, QVariant()), QString());
}

TEST(FieldValues, DisplayFormatsUseTheLocalesSeparators)
{
    // A default-constructed QLocale captures the current default, so it can be restored at the
    // end.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The Turkish locale groups with dots and uses a comma for decimals, so 1234.5 under #,##0.00
    // reads 1.234,50.
    EXPECT_EQ(formattedText(FieldType::Float, QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1.234,50"));
    EXPECT_EQ(formattedText(FieldType::Float, QStringLiteral("0.##"), 2.5), QStringLiteral("2,5"));
    // Optional # decimals are dropped when they are zero, leaving "2".
    EXPECT_EQ(formattedText(FieldType::Float, QStringLiteral("0.##"), 2.0), QStringLiteral("2"));
    EXPECT_EQ(formattedText(FieldType::Integer, QStringLiteral("#,##0 TL"), qlonglong(15000)), QStringLiteral("15.000 TL"));
    // In this format mm is the month and nn the minutes.
    EXPECT_EQ(formattedText(FieldType::DateTime, QStringLiteral("dd.mm.yyyy hh:nn"),
                            QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
              QStringLiteral("05.03.2026 09:07"));
    // Directly after hh, mm is read as minutes, so the same time gives 09:07.
    EXPECT_EQ(formattedText(FieldType::DateTime, QStringLiteral("hh:mm"), QDateTime(QDate(2026, 3, 5), QTime(9, 7))),
              QStringLiteral("09:07"));
    // A Boolean format holds the true text and the false text, separated by a semicolon, so false
    // picks the second.
    EXPECT_EQ(formattedText(FieldType::Boolean, QStringLiteral("Evet;Hayır"), false), QStringLiteral("Hayır"));
    QLocale::setDefault(previous);
}

} // namespace
