/*
 * Checks NextCounter, which hands out numbered values per name from the SAYACLAR table. It also
 * checks NextCounterOn, which does the same over another station's connection. SIRANO always holds
 * the next free number. Races are staged by wrapping sdm().DB.onWillExecute, which runs before
 * each statement. This lets another station act at a chosen point, and the wrapper is restored
 * afterwards. On failure the result is today's day number and one error message is shown.
 */
#include "ServicesFixture.h"

#include "data/Counters.h"

#include <set>

using namespace kb;

namespace {

// The expected start of the failure message; the details follow in parentheses.
const QString kCounterError = QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(");

class CountersTest : public test::ServicesTest {
protected:
    int stored(const QString& name)
    {
        // The name is pasted into the SQL as is, so callers must double any quotes themselves.
        return scalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='") + name + QLatin1Char('\'')).toInt();
    }
};

TEST_F(CountersTest, ANewCounterHandsOutOneAndKeepsTheNextFreeNumber)
{
    // A new name starts at 1 and stores 2, the next number to hand out.
    EXPECT_EQ(NextCounter(QStringLiteral("FOLYO")), 1);
    EXPECT_EQ(stored(QStringLiteral("FOLYO")), 2);
    EXPECT_EQ(NextCounter(QStringLiteral("FOLYO")), 2);
    EXPECT_EQ(stored(QStringLiteral("FOLYO")), 3);
    EXPECT_EQ(NextCounter(QStringLiteral("KASA")), 1) << "each name counts on its own";
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(CountersTest, TwoStationsTakingNumbersInTurnNeverShareOne)
{
    auto other = anotherStation();
    std::set<qint64> taken;
    for (int turn = 0; turn < 10; ++turn) {
        taken.insert(NextCounter(QStringLiteral("FOLYO")));
        // Ten alternating turns on two connections must yield exactly 1 through 20, leaving 21
        // stored.
        taken.insert(NextCounterOn(QStringLiteral("FOLYO"), other.get()));
    }
    EXPECT_EQ(taken.size(), 20u);
    EXPECT_EQ(*taken.begin(), 1);
    EXPECT_EQ(*taken.rbegin(), 20);
    EXPECT_EQ(stored(QStringLiteral("FOLYO")), 21);
}

TEST_F(CountersTest, NoOtherStationCountsBetweenTheIncrementAndTheRead)
{
    NextCounter(QStringLiteral("FOLYO"));
    bool intruderCounted = true;
    auto systemHandler = sdm().DB.onWillExecute;
    // Just before this station reads SIRANO, the other station tries to increment the same row.
    // The test expects that attempt not to succeed while the row is locked.
    sdm().DB.onWillExecute = [&](data::Connection& connection, const QString& sql) {
        if (sql.startsWith(QLatin1String("SELECT SIRANO")))
            intruderCounted = onFile(QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = 'FOLYO'"));
        // Chains to the previous handler so the statement still runs normally.
        systemHandler(connection, sql);
    };
    EXPECT_EQ(NextCounter(QStringLiteral("FOLYO")), 2);
    sdm().DB.onWillExecute = systemHandler;
    EXPECT_FALSE(intruderCounted) << "the counter row is locked until the number is read";
    EXPECT_EQ(stored(QStringLiteral("FOLYO")), 3);
}

TEST_F(CountersTest, TwoStationsStartingACounterAtOnceGetDistinctNumbers)
{
    auto other = anotherStation();
    qint64 otherNumber = 0;
    bool intruded = false;
    auto systemHandler = sdm().DB.onWillExecute;
    sdm().DB.onWillExecute = [&](data::Connection& connection, const QString& sql) {
        // The other station takes its first number after this one found no row and before it writes one.
        if (!intruded && sql.startsWith(QLatin1String("INSERT INTO SAYACLAR"))) {
            intruded = true;
            otherNumber = NextCounterOn(QStringLiteral("FOLYO"), other.get());
        }
        systemHandler(connection, sql);
    };
    const qint64 number = NextCounter(QStringLiteral("FOLYO"));
    sdm().DB.onWillExecute = systemHandler;
    ASSERT_TRUE(intruded);
    // Compared as sets because either station may end up with 1.
    EXPECT_EQ((std::set<qint64>{number, otherNumber}), (std::set<qint64>{1, 2}));
    EXPECT_EQ(stored(QStringLiteral("FOLYO")), 3);
    EXPECT_TRUE(user.events().isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(sdm().DB.inTransaction());
}

TEST_F(CountersTest, ANameWithAQuoteIsAnOrdinaryCounter)
{
    EXPECT_EQ(NextCounter(QStringLiteral("O'NEIL")), 1);
    EXPECT_EQ(NextCounter(QStringLiteral("O'NEIL")), 2);
    // Stored under the name with its quote doubled, because stored() builds its SQL by plain
    // concatenation.
    EXPECT_EQ(stored(QStringLiteral("O''NEIL")), 3);
}

TEST_F(CountersTest, AFailureIsReportedAndGivesTodaysDayNumber)
{
    exec(QStringLiteral("DROP TABLE SAYACLAR"));
    // Days from 1899-12-30 to today, the value given back when SAYACLAR is missing.
    EXPECT_EQ(NextCounter(QStringLiteral("FOLYO")), QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    const QString shown = user.texts(MessageKind::Error).at(0);
    EXPECT_TRUE(shown.startsWith(kCounterError)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("SAYACLAR")));
    EXPECT_TRUE(shown.endsWith(QLatin1Char(')')));
    // After the failure, no transaction is left open and the busy state is cleared.
    EXPECT_FALSE(sdm().DB.inTransaction());
    EXPECT_FALSE(user.busy());
}

} // namespace
