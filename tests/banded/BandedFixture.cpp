/*
 * Sets up the shared fixture for the banded-report tests. The constructor creates an orders table,
 * SIPARIS, and its lines table, SATIR. addOrder and addLine insert rows through exec, quoting
 * their values with QuotedSql and FloatSql. query opens a dataset on the services database and
 * keeps it in queries_, so every reference it returns lives as long as the fixture. The PDF
 * helpers run poppler's pdftotext and pdfinfo as child processes and parse what they print. memo
 * and band build design parts with fixed defaults.
 */
#include "BandedFixture.h"

#include "data/SqlLiterals.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kb::test {

BandedTest::BandedTest()
{
    exec(QStringLiteral("CREATE TABLE SIPARIS (NO int, GRUP nvarchar(10), MUSTERI nvarchar(30), TUTAR float, TARIH datetime)"));
    exec(QStringLiteral("CREATE TABLE SATIR (SIPNO int, URUN nvarchar(30), ADET int, FIYAT float)"));
}

void BandedTest::addOrder(int no, const QString& group, const QString& customer, double amount)
{
    // Every order gets the same fixed TARIH, so date formats can be checked against one known
    // value.
    exec(QStringLiteral("INSERT INTO SIPARIS VALUES (%1, %2, %3, %4, '2026-03-04 10:30:00')")
             .arg(no).arg(QuotedSql(group), QuotedSql(customer), FloatSql(amount)));
}

void BandedTest::addLine(int order, const QString& product, int count, double price)
{
    exec(QStringLiteral("INSERT INTO SATIR VALUES (%1, %2, %3, %4)").arg(order).arg(QuotedSql(product)).arg(count).arg(FloatSql(price)));
}

data::TDDSet& BandedTest::query(const QString& sql)
{
    // A unique_ptr keeps each dataset at a fixed address even when the vector grows. This keeps
    // the returned reference, and pointers passed on to bind, valid until the fixture is
    // destroyed.
    queries_.push_back(std::make_unique<data::TDDSet>());
    data::TDDSet& q = *queries_.back();
    // The connection and the command text must be set before open, which runs the statement.
    q.setConnection(&sdm().DB);
    q.setCommandText(sql);
    q.open();
    return q;
}

namespace {

// The PDF readers come with Debian's poppler-utils (scripts/setup.sh installs them).
void requireTool(const QString& name)
{
    // ADD_FAILURE fails the test but does not stop it. The caller still starts the process, which
    // cannot run, so its output is empty.
    if (QStandardPaths::findExecutable(name).isEmpty())
        ADD_FAILURE() << name.toStdString() << " is missing: install poppler-utils";
}

} // namespace

QString BandedTest::pdfText(const QString& path)
{
    requireTool(QStringLiteral("pdftotext"));
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The wait is capped at 60000 ms; whatever output exists by then is returned.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int BandedTest::pdfPages(const QString& path)
{
    requireTool(QStringLiteral("pdfinfo"));
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString BandedTest::pdfPageSize(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+)")).match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.captured(1);
}

banded::ReportObject BandedTest::memo(const QString& name, const QString& text, double left, double width)
{
    banded::ReportObject o;
    o.name = name;
    o.text = text;
    // The memo sits at the top of the band with a fixed height of 16. Word wrap is off, so each
    // memo's text stays on one line of the extracted PDF text.
    o.rect = QRectF(left, 0, width, 16);
    o.wordWrap = false;
    return o;
}

banded::Band BandedTest::band(banded::BandKind kind, const QString& name, double top, double height, const QString& dataSet)
{
    banded::Band b;
    b.kind = kind;
    b.name = name;
    b.top = top;
    b.height = height;
    // An empty dataSet suits bands that are not driven by rows, such as headers and footers.
    b.dataSet = dataSet;
    return b;
}

} // namespace kb::test
