#pragma once

#include "core/ScriptedUserInterface.h"
#include "session/TFSDM.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace kb::test {

// A program folder of its own with a hotel database of the embedded engine
// (made by the delivered creation script), the system data module on it with
// the data services installed, and a scripted user in front of it.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest();
    ~ServicesTest() override;

    TFSDM& sdm() { return *sdm_; }

    void exec(const QString& sql);
    QVariant scalar(const QString& sql);
    int count(const QString& table, const QString& condition = QString());
    // Runs on the database file with SQLite itself, as another program would
    // (triggers, locks); false when SQLite refused.
    bool onFile(const QString& sql);
    // Another station's connection to the same database.
    std::unique_ptr<TZenvaroDB> anotherStation();

    // The statements sent to the database from now on, in order.
    void recordStatements();
    QStringList statements() const;
    // Makes every statement appear to have started Seconds earlier than it did.
    void ageStatements(int seconds);

    QString programFile(const QString& relativePath) const;

    QTemporaryDir dir;
    ScriptedUserInterface user;

private:
    ScopedUserInterface scoped_{user};
    std::unique_ptr<TFSDM> sdm_;
    QStringList statements_;
};

} // namespace kb::test
