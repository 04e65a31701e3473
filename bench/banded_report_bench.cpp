// A master/detail banded report of 10,000 orders (five lines each) with a
// group and three totals, written to a PDF, against only reading the same
// rows: pages per second, the ratio to reading, and the process's peak
// memory. Run each page count in a process of its own to see its peak:
//   banded_report_bench --benchmark_filter=/1000$   and   /10000$
// The master band is made taller for more pages, so both counts lay out the
// same rows.
#include "banded/TFFastReport3.h"
#include "BenchDataFile.h"

#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/resource.h>

namespace {

using namespace kb::banded;

// kOrders orders, each with kLinesPerOrder detail rows, gives 10,000 orders and 50,000 lines;
// design() divides by kOrders to size the master band.
constexpr int kOrders = 10000;
constexpr int kLinesPerOrder = 5;
// Orders get their group code from no / kOrdersPerGroup. G0000 holds orders 1 to 49, each later
// code holds 50, and G0200 holds only order 10,000.
constexpr int kOrdersPerGroup = 50;

// Fills a SQLite file, through the BenchDataFile helpers, with the SIPARIS orders and their SATIR
// lines, which Data later reads through TZenvaroDB.
class OrdersFile : public BenchDataFile {
public:
    OrdersFile()
    {
        sqlite3* db = open();
        exec(db, "CREATE TABLE SIPARIS (NO INTEGER NOT NULL PRIMARY KEY, GRUP NVARCHAR(10), MUSTERI NVARCHAR(30), "
                 "TUTAR FLOAT, KDV FLOAT, ISKONTO FLOAT)");
        exec(db, "CREATE TABLE SATIR (SIRA INTEGER NOT NULL PRIMARY KEY, SIPNO INT, URUN NVARCHAR(30), ADET INT, FIYAT FLOAT)");
        // All 60,000 inserts run in one transaction committed at the end, instead of each
        // statement committing on its own.
        exec(db, "BEGIN");
        sqlite3_stmt* order = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO SIPARIS VALUES (?,?,?,?,?,?)", -1, &order, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO SATIR VALUES (?,?,?,?,?)", -1, &line, nullptr);
        int sira = 0;
        for (int no = 1; no <= kOrders; ++no) {
            // The group number is zero-padded to four digits, so the text order of GRUP follows
            // the number order and the master's ORDER BY GRUP keeps each group's orders together.
            const QByteArray group = QStringLiteral("G%1").arg(no / kOrdersPerGroup, 4, 10, QLatin1Char('0')).toUtf8();
            const QByteArray customer = QStringLiteral("Müşteri %1").arg(no).toUtf8();
            // Worked example: order 3 gets 10 + 3/4.0 = 10.75, KDV 1.935 and ISKONTO 0.5375. The
            // modulo makes amounts repeat every 5,000 orders.
            const double amount = 10.0 + no % 5000 / 4.0;
            sqlite3_bind_int(order, 1, no);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArray may be dropped when
            // the loop turns.
            sqlite3_bind_text(order, 2, group.constData(), int(group.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(order, 3, customer.constData(), int(customer.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(order, 4, amount);
            sqlite3_bind_double(order, 5, amount * 0.18);
            sqlite3_bind_double(order, 6, amount * 0.05);
            sqlite3_step(order);
            // Reset lets the one prepared statement run again; fresh values are bound before each
            // step.
            sqlite3_reset(order);
            for (int l = 0; l < kLinesPerOrder; ++l) {
                const QByteArray product = QStringLiteral("Ürün %1-%2").arg(no).arg(l).toUtf8();
                // sira keeps counting across all orders, so every line gets a unique key from 1 to
                // 50,000, while SIPNO ties the line to its order.
                sqlite3_bind_int(line, 1, ++sira);
                sqlite3_bind_int(line, 2, no);
                sqlite3_bind_text(line, 3, product.constData(), int(product.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int(line, 4, 1 + l);
                sqlite3_bind_double(line, 5, 2.5 * (l + 1));
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(order);
        sqlite3_finalize(line);
        exec(db, "COMMIT");
        sqlite3_close(db);
    }

};

// Built on the first call only, as a function-local static, so every benchmark in the process
// reuses one file, built at the first Data before any timed loop.
const OrdersFile& orders()
{
    static const OrdersFile file;
    return file;
}

// Holds one connection and the two datasets that both readRows and the report use. The master's
// ORDER BY GRUP, NO and the detail's ORDER BY SIPNO, SIRA match the group condition and the NO to
// SIPNO relation in the design.
struct Data {
    Data()
    {
        orders().connect(db);
        for (kb::data::TDDSet* q : {&master, &detail}) {
            q->setConnection(&db);
            q->eNotClrCT = true;
        }
        master.setCommandText(QStringLiteral("SELECT * FROM SIPARIS ORDER BY GRUP, NO"));
        detail.setCommandText(QStringLiteral("SELECT * FROM SATIR ORDER BY SIPNO, SIRA"));
    }
    // Closing and opening each dataset runs its query again, so every pass pays for reading the
    // rows, not just for walking rows already held.
    void reopen()
    {
        master.close();
        master.open();
        detail.close();
        detail.open();
    }
    kb::data::TZenvaroDB db;
    kb::data::TDDSet master, detail;
};

// Opens the rows and reads every value the design prints.
long long readRows(Data& data)
{
    data.reopen();
    long long sum = 0;
    // Walks every row and field of both sets; summing the string lengths gives DoNotOptimize a
    // value that depends on each value read.
    for (kb::data::DataSet* q : {static_cast<kb::data::DataSet*>(&data.master), static_cast<kb::data::DataSet*>(&data.detail)})
        for (int row = 0; row < q->recordCount(); ++row)
            for (int f = 0; f < q->fieldCount(); ++f)
                sum += q->valueAt(row, q->field(f)).toString().size();
    return sum;
}

// Builds a one-line text object, 15 high at top 1 inside its band; numeric ones are right-aligned
// and shown with the "%2.2f" format.
ReportObject memo(const QString& name, const QString& text, double left, double width, bool numeric = false)
{
    ReportObject o;
    o.name = name;
    o.text = text;
    o.rect = QRectF(left, 1, width, 15);
    o.font.pointSize = 8;
    o.wordWrap = false;
    if (numeric) {
        o.alignment = Qt::AlignRight | Qt::AlignVCenter;
        o.display.kind = DisplayFormat::Kind::Numeric;
        o.display.format = QStringLiteral("%2.2f");
    }
    return o;
}

Band band(BandKind kind, const QString& name, double top, double height, const QString& dataSet = QString())
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.top = top;
    b.height = height;
    b.dataSet = dataSet;
    return b;
}

// Orders per page: the master band grows so that Pages pages hold them.
ReportDesign design(int pages)
{
    // Worked example: 1,000 pages gives 985 × 1000 / 10000 = 98.5 per order, and the master band
    // gets 98.5 − 16 × 5 = 18.5, so with its five 16-high detail bands each order takes 98.5. With
    // 10,000 pages the share is 985 and the master band 905; qMax keeps the band at least 18 high.
    const double perOrder = 985.0 * pages / kOrders;
    const QStringList amounts = {QStringLiteral("TUTAR"), QStringLiteral("KDV"), QStringLiteral("ISKONTO")};
    ReportDesign d;
    DesignPage page;
    page.name = QStringLiteral("Page1");
    Band header = band(BandKind::PageHeader, QStringLiteral("PageHeader1"), 0, 20);
    header.objects << memo(QStringLiteral("Baslik"), QStringLiteral("Siparişler"), 0, 300);
    Band columns = band(BandKind::ColumnHeader, QStringLiteral("Header1"), 20, 18);
    columns.reprintOnNewPage = true;
    Band group = band(BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 40, 18);
    // The group breaks whenever the GRUP value of frDB changes.
    group.condition = QStringLiteral("frDB.\"GRUP\"");
    group.objects << memo(QStringLiteral("GMemo"), QStringLiteral("Grup [frDB.\"GRUP\"]"), 0, 200);
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 60, qMax(18.0, perOrder - 16 * kLinesPerOrder), QStringLiteral("frDB"));
    master.objects << memo(QStringLiteral("No"), QStringLiteral("[Line#]. [frDB.\"NO\"]"), 0, 80)
                   << memo(QStringLiteral("Ad"), QStringLiteral("[frDB.\"MUSTERI\"]"), 90, 200);
    Band lines = band(BandKind::DetailData, QStringLiteral("DetailData1"), 80, 16, QStringLiteral("frDB2"));
    lines.objects << memo(QStringLiteral("Urun"), QStringLiteral("[frDB2.\"URUN\"]"), 40, 200)
                  << memo(QStringLiteral("Adet"), QStringLiteral("[frDB2.\"ADET\"] x [frDB2.\"FIYAT\"]"), 250, 120);
    Band groupFooter = band(BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 100, 18);
    Band footer = band(BandKind::ColumnFooter, QStringLiteral("Footer1"), 120, 18);
    for (int i = 0; i < amounts.size(); ++i) {
        const double left = 300 + i * 140;
        columns.objects << memo(QStringLiteral("C") + amounts.at(i), amounts.at(i), left, 130);
        master.objects << memo(QStringLiteral("M") + amounts.at(i), QStringLiteral("[frDB.\"%1\"]").arg(amounts.at(i)), left, 130, true);
        // The same sum text feeds the group footer and the column footer; each totals its amount
        // over MasterData1.
        const QString sum = QStringLiteral("[SUM(<frDB.\"%1\">,MasterData1)]").arg(amounts.at(i));
        groupFooter.objects << memo(QStringLiteral("G") + amounts.at(i), sum, left, 130, true);
        footer.objects << memo(QStringLiteral("F") + amounts.at(i), sum, left, 130, true);
    }
    Band pageFooter = band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 140, 20);
    pageFooter.objects << memo(QStringLiteral("Sayfa"), QStringLiteral("Sayfa [Page#]"), 600, 100);
    page.bands = {header, columns, group, master, lines, groupFooter, footer, pageFooter};
    d.pages << page;
    return d;
}

// Turns a steady_clock duration into seconds as a double.
double seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// ru_maxrss is the peak resident size of the whole process, read here as kilobytes and divided by
// 1024 into megabytes. Because it only grows, it also covers everything run earlier in the same
// process.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The baseline: only the reading that the report also does, with the process peak beside it.
void BM_ReadRows(benchmark::State& state)
{
    Data data;
    for (auto _ : state)
        benchmark::DoNotOptimize(readRows(data));
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);

void BM_MasterDetailToPdf(benchmark::State& state)
{
    Data data;
    // The quickest of three reads: one read alone swings with the machine's load.
    double readSeconds = 0;
    for (int i = 0; i < 3; ++i) {
        const auto readStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readRows(data));
        const double took = seconds(std::chrono::steady_clock::now() - readStart);
        // The first read sets readSeconds and later reads keep the smaller time.
        readSeconds = i == 0 ? took : std::min(readSeconds, took);
    }
    QTemporaryDir out;
    TFFastReport3 host;
    // The design is built from the benchmark's argument, 1000 or 10000 pages.
    host.fr = design(int(state.range(0)));
    host.bind(1, &data.master);
    host.bind(2, &data.detail);
    // Relates frDB's NO to the detail's SIPNO, so the detail band prints only the current order's
    // lines.
    host.data().at(1).relate(QStringLiteral("frDB"), {QStringLiteral("NO")}, {QStringLiteral("SIPNO")});
    double reportSeconds = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Rows are reopened and rebound inside the timed span, so the report time includes the
        // same reading that readSeconds measures on its own.
        data.reopen();
        host.bind(1, &data.master);
        host.bind(2, &data.detail);
        PdfExport pdf(QDir(out.path()).filePath(QStringLiteral("orders.pdf")));
        pages = host.prepare(pdf).pageCount;
        // A PDF that fails to finish, or any problem the host records, marks the run as an error.
        if (!pdf.finish() || !host.problems.isEmpty())
            state.SkipWithError("the report failed");
        reportSeconds += seconds(std::chrono::steady_clock::now() - start);
    }
    // With Iterations(1) this is the single run's time, and pages_per_s and report_to_read both
    // rest on it; for example, 1,000 pages in 2 s gives 500 pages per second.
    const double perRun = reportSeconds / double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = pages / perRun;
    state.counters["report_to_read"] = perRun / readSeconds;
    // Size of the written PDF in megabytes of 1e6 bytes.
    state.counters["pdf_MB"] = double(QFileInfo(QDir(out.path()).filePath(QStringLiteral("orders.pdf"))).size()) / 1e6;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_MasterDetailToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The layout alone, the pages dropped as they come: what the PDF adds is the rest.
class DroppedPages : public PageSink {
public:
    // Keeps only a running count of each page's items, so no laid-out page is held.
    void addPage(const Page& page) override { items += page.items.size(); }
    qsizetype items = 0;
};

void BM_MasterDetailLayoutOnly(benchmark::State& state)
{
    Data data;
    TFFastReport3 host;
    host.fr = design(int(state.range(0)));
    // Same design and relation as the PDF run; only the page sink differs.
    host.data().at(1).relate(QStringLiteral("frDB"), {QStringLiteral("NO")}, {QStringLiteral("SIPNO")});
    int pages = 0;
    for (auto _ : state) {
        data.reopen();
        host.bind(1, &data.master);
        host.bind(2, &data.detail);
        DroppedPages sink;
        pages = host.prepare(sink).pageCount;
        // Set on every iteration; with one iteration it holds that run's count.
        state.counters["items"] = double(sink.items);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_MasterDetailLayoutOnly)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is built, since Qt picks its platform then; the offscreen
    // platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
