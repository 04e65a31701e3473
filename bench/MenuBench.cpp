// A form's database menu: 500 TDMENU rows on three levels built on a menu
// bar, one query per item as the build reads them, the earlier build's items
// removed first.
#include "BenchHotel.h"

#include "data/DataServices.h"
#include "menus/FormMenu.h"

#include <QApplication>
#include <QMenuBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 10 top-level items, 7 sub-items under each and 6 under each of those: 500 rows.
constexpr int kTop = 10;
// The rows total 10 + 10 × 7 + 10 × 7 × 6 = 10 + 70 + 420 = 500.
constexpr int kSecond = 7;
constexpr int kThird = 6;

class MenuDatabase : public BenchDatabase {
public:
    MenuDatabase()
    {
        sdm->DB.execute(QStringLiteral(
            "CREATE TABLE [dbo].[CONFIG] ([CONFIGID] [int] IDENTITY (1, 1) NOT NULL, [PROGNAME] [nvarchar] (50) NULL, "
            "[SECTIONSTR] [nvarchar] (200) NULL, [KEYNAME] [nvarchar] (200) NULL, [VALUESTR] [nvarchar] (200) NULL)"));
        sdm->DB.execute(QStringLiteral(
            "CREATE TABLE [dbo].[TDMENU] ([MENUID] [int] NOT NULL PRIMARY KEY, [FORMADI] [nvarchar] (50) NULL , "
            "[CAPTION] [nvarchar] (200) NULL , [USTMENU] [int] NULL , [TUR] [nvarchar] (15) NULL , "
            "[KOMUT] [nvarchar] (200) NULL )"));
        // Installed after both tables exist and before the menu rows are written.
        kb::InstallDataServices();
        int id = 0;
        // Ids are given in insert order and returned, so children name their parent's id; TUR is 1
        // only for top-level rows (USTMENU 0).
        const auto add = [&](int parent, const QString& caption) {
            sdm->DB.execute(QStringLiteral("INSERT INTO TDMENU (MENUID, FORMADI, CAPTION, USTMENU, TUR, KOMUT) "
                                            "VALUES (%1, 'FMain', '%2', %3, '%4', 'FCSR(''ODALAR'',0);')")
                                 .arg(++id)
                                 .arg(caption)
                                 .arg(parent)
                                 .arg(parent == 0 ? 1 : 0));
            return id;
        };
        for (int top = 0; top < kTop; ++top) {
            const int topId = add(0, QStringLiteral("Menü %1").arg(top));
            for (int second = 0; second < kSecond; ++second) {
                const int secondId = add(topId, QStringLiteral("Alt %1.%2").arg(top).arg(second));
                for (int third = 0; third < kThird; ++third)
                    add(secondId, QStringLiteral("Komut %1.%2.%3").arg(top).arg(second).arg(third));
            }
        }
        // Holds the last id given, 500, the count that the check after the benchmark expects.
        rows_ = id;
    }

    int rows() const { return rows_; }

private:
    int rows_ = 0;
};

MenuDatabase& database()
{
    static int argc = 1;
    static char name[] = "menu_bench";
    static char* argv[] = {name, nullptr};
    // Set before the QApplication is built, so the menu bar can be made without a display; a
    // platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    static MenuDatabase instance;
    return instance;
}

// Counts each action and, recursively, everything under its submenu: one top item with 7 sub-items
// of 6 each gives 1 + 7 × (1 + 6) = 50.
int itemCount(const QList<QAction*>& items)
{
    int count = 0;
    for (QAction* item : items)
        count += 1 + (item->menu() ? itemCount(item->menu()->actions()) : 0);
    return count;
}

void BM_BuildFormMenu500Rows(benchmark::State& state)
{
    MenuDatabase& rows = database();
    // One menu bar is built on again and again, so each build first removes what the earlier one
    // left.
    QMenuBar menu;
    for (auto _ : state) {
        kb::menus::BuildFormMenu(QStringLiteral("FMain"), menu);
        state.PauseTiming();
        // The removed items of the earlier build go here, outside the timing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Only the last build is checked: it must hold all 500 rows, no more and no fewer.
    if (itemCount(menu.actions()) != rows.rows())
        state.SkipWithError("the menu does not hold every row");
    state.SetItemsProcessed(state.iterations() * rows.rows());
}

BENCHMARK(BM_BuildFormMenu500Rows)->Unit(benchmark::kMillisecond);

} // namespace
