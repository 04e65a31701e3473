/*
 * Test fixture for the standard form tests: the constructor makes the framework tables and a
 * KISILER guest table on the services fixture's database, and helpers fill guests or the demo
 * hotel, write FORMLAR rows by hand and build forms. newForm only wires a TFStdDev to a table,
 * while openForm also runs FormCreate and shows it, so a FORMLAR row must be defined before the
 * form's creation to take effect. The form rights hook is saved at construction and put back at
 * destruction, so a test may replace it freely.
 */
#include "FormsFixture.h"

#include "data/Schema.h"
#include "data/TDDSet.h"
#include "db/EngineFactory.h"
#include "demo/DemoDataGenerator.h"
#include "forms/TFStdDev.h"

#include <QApplication>
#include <QTimer>

namespace kb::test {

FormsTest::FormsTest() : savedRights_(forms::formRightsHook())
{
    EnsureFrameworkTables();
    exec(QStringLiteral("CREATE TABLE KISILER ([ID] [int] IDENTITY (1, 1) NOT NULL PRIMARY KEY, [ADI] [nvarchar] (30) NULL, "
                        "[ODANO] [nvarchar] (10) NULL, [TARIH] [datetime] NULL, [MUSTERIOTOID] [int] NULL, "
                        "[TUTAR] [float] NULL)"));
}

FormsTest::~FormsTest() { forms::formRightsHook() = savedRights_; }

void FormsTest::fillGuests(int rows)
{
    for (int i = 1; i <= rows; ++i) {
        // Guest i gets day i−1 after 1 March 2026, room 101 + (i−1) mod 12 and amount i × 10.5;
        // for example, guest 13 is KISI 013, room 101, written 03.13.2026 in MM.dd.yyyy, amount
        // 136.5.
        const QDate day = QDate(2026, 3, 1).addDays(i - 1);
        exec(QStringLiteral("INSERT INTO KISILER (ADI, ODANO, TARIH, MUSTERIOTOID, TUTAR) VALUES ('KISI %1', '%2', '%3', %4, %5)")
                 .arg(i, 3, 10, QLatin1Char('0'))
                 .arg(101 + (i - 1) % 12)
                 .arg(day.toString(QStringLiteral("MM.dd.yyyy")))
                 .arg(500 + i)
                 .arg(i * 10.5));
    }
}

void FormsTest::fillDemoHotel()
{
    // A separate engine opened on the same connection string and environment writes the demo data,
    // with a fixed today of 10 March 2026, 20 rooms and 15 reservations.
    auto engine = db::createEngine(sdm().DB.connectionString(), sdm().DB.environment());
    engine->open();
    demo::DemoOptions options;
    options.rooms = 20;
    options.reservations = 15;
    options.today = QDate(2026, 3, 10);
    demo::DemoDataGenerator(*engine).generate(options);
}

void FormsTest::defineForm(const QString& formName, const QString& columns, const QString& values)
{
    // Columns and values are pasted into the SQL as given, so string values must carry their own
    // quotes, as the callers' 'Kişiler' style values do.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, ") + columns + QStringLiteral(") VALUES ('") + formName
         + QStringLiteral("', ") + values + QLatin1Char(')'));
}

std::unique_ptr<forms::TFStdDev> FormsTest::newForm(const QString& formName, const QString& table, const QString& caption)
{
    auto form = std::make_unique<forms::TFStdDev>();
    form->setObjectName(formName);
    form->setWindowTitle(caption);
    form->listDataSet().setConnection(&sdm().DB);
    form->listDataSet().eTableName = table;
    // Every form lists by ID by default; tables without an ID column must clear or replace eOrder
    // before FormCreate.
    form->listDataSet().eOrder = QStringLiteral("ID");
    return form;
}

std::unique_ptr<forms::TFStdDev> FormsTest::openForm(const QString& formName, const QString& table, const QString& caption)
{
    auto form = newForm(formName, table, caption);
    form->FormCreate();
    form->show();
    return form;
}

void FormsTest::onNextModal(std::function<void(QDialog&)> action)
{
    // A zero timer fires only once an event loop runs, which for a modal dialog is its own exec
    // loop; if the active modal widget is not a QDialog, the action is skipped.
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            action(*dialog);
    });
}

} // namespace kb::test
