/*
 * Tests of the TZenvaroDB connection as datasets use it. It opens lazily on the first statement,
 * runs its connect hooks and per-statement hooks, and hides the password in connection errors.
 * Nested Transaction objects share one outcome, and the process-wide default connection is cleared
 * when that connection is destroyed. Each test builds its own TestDatabase and reaches the
 * connection through base.db().
 */
#include "TestDatabase.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"

#include <gtest/gtest.h>

using namespace kb::data;
using kb::data::test::TestDatabase;

namespace {

TEST(Connection, OpensOnFirstUseAndHooksSeeEveryStatement)
{
    TestDatabase base;
    TZenvaroDB& db = base.db();
    // Closing and emptying the connection string means only the beforeConnect hook can supply it,
    // so the first execute below must connect through that hook.
    db.close();
    const QString configured = db.connectionString();
    db.setConnectionString(QString());
    QStringList seen;
    QList<long long> affected;
    // The hook gets the Connection before connecting and can still change its settings; here it
    // puts back the string saved above.
    db.beforeConnect = [&](Connection& c) {
        seen << QStringLiteral("connect");
        c.setConnectionString(configured);  // as the system data module reads Database.Ini here
    };
    db.afterConnect = [&](Connection&) { seen << QStringLiteral("connected"); };
    db.onWillExecute = [&](Connection&, const QString& sql) { seen << sql; };
    db.onExecuteComplete = [&](Connection&, const QString&, long long rows) { affected << rows; };

    EXPECT_FALSE(db.connected());
    db.execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)"));
    EXPECT_TRUE(db.connected());
    db.execute(QStringLiteral("INSERT INTO T (ID,A) VALUES (1,1),(2,1)"));
    // One VALUES list with two tuples inserts two rows, so the count reported for the last
    // statement is 2.
    EXPECT_EQ(db.lastRecordsAffected(), 2);

    DataSet table;
    table.setConnection(&db);
    table.setCommandText(QStringLiteral("SELECT * FROM T"));
    table.open();
    table.edit();
    table.fieldByName(QStringLiteral("A")).setValue(5);
    table.post();
    // Posting issues a keyed UPDATE through this same connection, so the statement hooks see it
    // and one row is affected.
    EXPECT_EQ(db.lastRecordsAffected(), 1);

    // Expected entries are connect, connected, CREATE, INSERT, SELECT and UPDATE. Only the first
    // two are checked by position, because other statements may come between the rest.
    ASSERT_GE(seen.size(), 6);
    EXPECT_EQ(seen[0], QStringLiteral("connect"));
    EXPECT_EQ(seen[1], QStringLiteral("connected"));
    EXPECT_TRUE(seen.contains(QStringLiteral("SELECT * FROM T")));
    EXPECT_TRUE(seen.contains(QStringLiteral("UPDATE [T] SET [A] = ? WHERE [ID] = ?")));
    EXPECT_EQ(affected.last(), 1);
}

TEST(Connection, AnErrorNeverShowsThePassword)
{
    TestDatabase base;
    TZenvaroDB& db = base.db();
    db.close();
    db.setConnectionString(QStringLiteral("Provider=SQLOLEDB;User ID=sa;Password=Gizli.Parola-77;"
                                          "Persist Security Info=True;Initial Catalog=YOK;Data Source=(embedded)"));
    // A provider that echoes its connection string in the message.
    db.beforeConnect = [](Connection& c) {
        // This hook puts the full connection string, password included, into the error. The
        // assertions below expect the error that leaves open() to carry the value replaced by
        // asterisks.
        throw kb::db::SqlError(QStringLiteral("Login failed: ") + c.connectionString());
    };
    try {
        db.open();
        ADD_FAILURE() << "connected";
    } catch (const kb::db::SqlError& error) {
        EXPECT_FALSE(error.text().contains(QStringLiteral("Gizli.Parola-77"))) << error.what();
        EXPECT_TRUE(error.text().contains(QStringLiteral("Password=****"))) << error.what();
    }
}

TEST(Connection, DefaultDatabaseIsTheCatalogue)
{
    TestDatabase base(QStringLiteral("OTEL2026"));
    base.db().close();
    // Before opening, the name comes from the catalogue given to TestDatabase. After opening, the
    // engine's report is compared in upper case so letter case does not matter.
    EXPECT_EQ(base.db().defaultDatabaseName(), QStringLiteral("OTEL2026"));
    base.db().open();
    EXPECT_EQ(base.db().defaultDatabaseName().toUpper(), QStringLiteral("OTEL2026"));
}

TEST(Connection, RollbackInsideANestedTransactionFailsTheOuterCommit)
{
    TestDatabase base;
    TZenvaroDB& db = base.db();
    db.execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    {
        Transaction outer(db);
        db.execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
        {
            Transaction inner(db);
            db.execute(QStringLiteral("INSERT INTO T (A) VALUES (2)"));
        }  // not committed: rolls everything back
        // Leaving the inner scope without commit rolled back everything, outer's work included, so
        // the outer commit throws and the count below is 0.
        EXPECT_THROW(outer.commit(), DataSetError);
    }
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 0);
    {
        Transaction outer(db);
        db.execute(QStringLiteral("INSERT INTO T (A) VALUES (3)"));
        // Committing inner first and then outer keeps row 3 and leaves no transaction open.
        Transaction inner(db);
        inner.commit();
        outer.commit();
    }
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    EXPECT_FALSE(db.inTransaction());
}

TEST(Connection, TheDefaultConnectionIsForgottenWhenDestroyed)
{
    {
        TZenvaroDB station;
        // The default is a bare pointer to a stack object, so its destructor must clear the
        // registration or the default would point at a destroyed connection.
        TZenvaroDB::setDefaultConnection(&station);
        EXPECT_EQ(TZenvaroDB::defaultConnection(), &station);
    }
    EXPECT_EQ(TZenvaroDB::defaultConnection(), nullptr);
}

} // namespace
