// Values crossing between scripts and the program as QVariants.
#include "ScriptTestSupport.h"

#include "script/HostError.h"
#include "script/QObjectAdapter.h"

#include <QDateTime>
#include <QPoint>
#include <gtest/gtest.h>

using kb::script::DateTime;
using kb::script::HostError;
using kb::script::ObjectRef;
using kb::script::QObjectAdapter;
using kb::script::Value;
using kb::script::ValueList;

namespace {

TEST(Value, DatesCountDaysFromTheDelphiEpoch)
{
    // Day 0 is the epoch date, and the fraction is the time of day: .75 is 18:00 and .25 is 06:00.
    // A QDate becomes whole days, and a QTime becomes a fraction alone.
    EXPECT_EQ(Value::fromVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), Value(DateTime{0}));
    EXPECT_EQ(Value::fromVariant(QDateTime(QDate(2024, 3, 9), QTime(18, 0))), Value(DateTime{45360.75}));
    EXPECT_EQ(Value::fromVariant(QDate(2024, 3, 9)), Value(DateTime{45360}));
    EXPECT_EQ(Value::fromVariant(QTime(6, 0)), Value(DateTime{0.25}));
    EXPECT_EQ(Value(DateTime{45360.75}).toVariant(), QVariant(QDateTime(QDate(2024, 3, 9), QTime(18, 0))));
    // Rounding up to the next day's midnight must not give 24:00 of the day before.
    EXPECT_EQ(DateTime{45360.9999999999}.toQDateTime(), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
}

// Unsigned values become Integer and float widens to double. A QStringList becomes a list of
// strings, and qint64 goes out as qlonglong. An empty Value gives an invalid QVariant. An
// unsupported type such as QPoint throws HostError.
TEST(Value, VariantsKeepTheirKind)
{
    EXPECT_EQ(Value::fromVariant(QVariant()), Value());
    // A NULL column arrives typed but null.
    EXPECT_EQ(Value::fromVariant(QVariant(QMetaType::fromType<int>())), Value());
    EXPECT_EQ(Value::fromVariant(0), Value(0));
    EXPECT_EQ(Value::fromVariant(42u), Value(42));
    EXPECT_EQ(Value::fromVariant(2.5f), Value(2.5));
    EXPECT_EQ(Value::fromVariant(true), Value(true));
    EXPECT_EQ(Value::fromVariant(QStringLiteral("Oda")), Value(u"Oda"));
    EXPECT_EQ(Value::fromVariant(QStringList({QStringLiteral("a"), QStringLiteral("b")})), Value(ValueList{u"a", u"b"}));
    EXPECT_EQ(Value(qint64(7)).toVariant(), QVariant(qlonglong(7)));
    EXPECT_FALSE(Value().toVariant().isValid());
    EXPECT_THROW(Value::fromVariant(QPoint(1, 2)), HostError);
}

// A QObject pointer in a QVariant becomes an adapter equal to wrapping the same object, and it
// converts back to that pointer. Wrapping null equals the empty Value.
TEST(Value, QObjectsBecomeAdaptersOfTheSameObject)
{
    QObject object;
    const Value fromPointer = Value::fromVariant(QVariant::fromValue(&object));
    EXPECT_EQ(fromPointer, Value(ObjectRef(QObjectAdapter::wrap(&object))));
    EXPECT_EQ(fromPointer.toVariant().value<QObject*>(), &object);
    EXPECT_EQ(Value(ObjectRef(QObjectAdapter::wrap(nullptr))), Value());
}

// toInteger does not parse text, and the error names both the expected and the found type.
TEST(Value, ExactAccessNamesBothTypes)
{
    try {
        Value(u"x").toInteger();
        ADD_FAILURE() << "a text was read as an integer";
    } catch (const HostError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Type mismatch: Integer expected but String found"));
    }
}

} // namespace
