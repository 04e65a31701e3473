// A designed form shown: its 200 FORMDETAY rows read and replayed (labels,
// editors bound to the record's fields, choice lists) onto a fresh form.
#include "BenchHotel.h"

#include "data/DataServices.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "designer/LayoutReplay.h"

#include <QApplication>
#include <QFrame>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The number of FORMDETAY rows written, and the number the check after each replay expects.
constexpr int kRows = 200;

// Adds a FORMDETAY layout table, a KART record table with 20 text fields, and 200 layout rows for
// form FKart.
class LayoutDatabase : public BenchDatabase {
public:
    LayoutDatabase()
    {
        sdm->DB.execute(QStringLiteral(
            "CREATE TABLE [dbo].[FORMDETAY] ([FORMDETAYID] [int] NOT NULL PRIMARY KEY, [FORMADI] [nvarchar] (50) NOT NULL, "
            "[TABLOADI] [nvarchar] (50) NULL, [ALANADI] [nvarchar] (50) NULL, [UST] [int] NULL, [SOL] [int] NULL, "
            "[YUKSEKLIK] [int] NULL, [GENISLIK] [int] NULL, [GORUNUR] [bit] NULL, [SIRALAMA] [int] NULL, "
            "[LTABLOSQL] [nvarchar] (255) NULL, [LLISTEALANI] [nvarchar] (50) NULL, [LKEYALANI] [nvarchar] (50) NULL, "
            "[SECIMLISTESI] [nvarchar] (255) NULL, [OBJEADI] [nvarchar] (100) NULL, [CLASSNAME] [nvarchar] (100) NULL, "
            "[PARENT] [nvarchar] (100) NULL, [LVERIKAYNAGI] [nvarchar] (100) NULL, [CAPTION] [nvarchar] (255) NULL)"));
        QString columns;
        for (int i = 0; i < 20; ++i)
            columns += QStringLiteral(", [ALAN%1] [nvarchar] (40) NULL").arg(i);
        // KART gets ALAN0 to ALAN19, the fields the layout rows bind to.
        sdm->DB.execute(QStringLiteral("CREATE TABLE [dbo].[KART] ([ID] [int] NOT NULL PRIMARY KEY") + columns + QLatin1Char(')'));
        sdm->DB.execute(QStringLiteral("INSERT INTO KART (ID, ALAN0, ALAN1) VALUES (1, 'Bir', 'İki')"));
        // Installed after the tables exist and before the layout rows are inserted.
        kb::InstallDataServices();
        // A quarter labels, half editors bound to the card's fields, a quarter choice lists.
        for (int id = 1; id <= kRows; ++id) {
            // id % 4 gives 50 labels (0), 50 choice lists (3) and 100 text editors (1 and 2)
            // across the 200 rows.
            const int kind = id % 4;
            const QString className = kind == 0   ? QStringLiteral("TcxLabel")
                                      : kind == 3 ? QStringLiteral("TcxDBComboBox")
                                                  : QStringLiteral("TcxDBTextEdit");
            sdm->DB.execute(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID, FORMADI, OBJEADI, CLASSNAME, PARENT, UST, SOL, "
                                           "YUKSEKLIK, GENISLIK, GORUNUR, SIRALAMA, TABLOADI, ALANADI, SECIMLISTESI, CAPTION) "
                                           "VALUES (%1, 'FKart', 'Kontrol%1', '%2', 'Panel3', %3, %4, 21, 120, 1, %1, "
                                           "'dsKart', 'ALAN%5', 'Bir\r\nIki\r\nUc', 'Etiket %1')")
                                .arg(id)
                                .arg(className)
                                .arg((id % 25) * 24)
                                .arg((id / 25) * 130)
                                .arg(id % 20));
        }
    }
};

LayoutDatabase& database()
{
    static int argc = 1;
    static char name[] = "layout_replay_bench";
    static char* argv[] = {name, nullptr};
    // Set before the QApplication is built, so widgets can be made without a display; a platform
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Statics are built in order on the first call, so the application exists before the database
    // fills and the form tables are built.
    static QApplication application(argc, argv);
    static LayoutDatabase instance;
    return instance;
}

// The form as a designed form is before its layout: a record panel and the card's data source.
std::unique_ptr<QWidget> freshForm(LayoutDatabase& db)
{
    auto form = std::make_unique<QWidget>();
    // The names FKart, Panel3 and dsKart match the FORMADI, PARENT and TABLOADI written into every
    // layout row.
    form->setObjectName(QStringLiteral("FKart"));
    auto* panel = new QFrame(form.get());
    panel->setObjectName(QStringLiteral("Panel3"));
    auto* card = new kb::data::TDDSet(form.get());
    card->setConnection(&db.sdm->DB);
    card->setCommandText(QStringLiteral("SELECT * FROM KART"));
    auto* source = new kb::data::DataSource(form.get());
    source->setObjectName(QStringLiteral("dsKart"));
    source->setDataSet(card);
    // Opened before the replay, so bound editors find an open data set.
    card->open();
    return form;
}

void BM_Replay200FormRows(benchmark::State& state)
{
    LayoutDatabase& db = database();
    for (auto _ : state) {
        // Building the empty form is not timed; only reading the rows and replaying them is.
        state.PauseTiming();
        std::unique_ptr<QWidget> form = freshForm(db);
        state.ResumeTiming();
        const QStringList problems =
            kb::designer::ReplayLayout(*form, kb::designer::ReadLayoutRows(db.sdm->DB, QStringLiteral("FKart")), &db.sdm->DB);
        state.PauseTiming();
        // Whole means no problems reported and the last control, Kontrol200, present on the form.
        const bool whole = problems.isEmpty() && form->findChild<QWidget*>(QStringLiteral("Kontrol%1").arg(kRows));
        // The form is destroyed outside the timing, before the next iteration builds another.
        form.reset();
        if (!whole) {
            state.SkipWithError("the layout was not replayed whole");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_Replay200FormRows)->Unit(benchmark::kMillisecond);

} // namespace
