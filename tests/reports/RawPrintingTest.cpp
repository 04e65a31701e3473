/*
 * Runs the raw-printing path against a real print queue and compares the exact bytes it receives.
 * One CupsQueue serves the whole suite. Each test records how many bytes the queue already held,
 * so printed() returns only that test's output. The tests drive SpoolToPrinter, PrintRawReport,
 * SpoolLongBill and TTranPrn directly and check code-page text, CR LF endings, printer codes and
 * form feeds. They also check that failures reach the printer's events or a user message. When no
 * scheduler can start, SetUp skips every test.
 */
#include "CupsQueue.h"
#include "ReportFixture.h"

#include "data/ParameterStore.h"
#include "reports/PrinterCodes.h"
#include "reports/RawPrinting.h"
#include "reports/RawSpool.h"
#include "reports/ReportTexts.h"
#include "reports/TTranPrn.h"

#include <QFile>

namespace kb::test {
namespace {

class RawPrintingTest : public ReportTest {
protected:
    // The queue is static so the scheduler starts once per suite rather than once per test;
    // TearDownTestSuite releases it after the last test.
    static void SetUpTestSuite() { queue_ = std::make_unique<CupsQueue>(QStringLiteral("KB_RAW_TEST")); }
    static void TearDownTestSuite() { queue_.reset(); }
    void SetUp() override
    {
        if (!queue_->ready())
            GTEST_SKIP() << "no CUPS scheduler could be started here: " << queue_->error().toStdString();
        // output(0) gives what earlier tests already sent; printed() later skips exactly that many
        // bytes, so a test's expectations never see another test's jobs.
        printedBefore_ = queue_->output(0).size();
    }
    // The bytes the queue received since the test began.
    QByteArray printed(qsizetype size) { return queue_->output(printedBefore_ + size).mid(printedBefore_); }

    // Shared by every test in the suite, so tests must only read from it relative to
    // printedBefore_.
    static std::unique_ptr<CupsQueue> queue_;
    qsizetype printedBefore_ = 0;
};

std::unique_ptr<CupsQueue> RawPrintingTest::queue_;

TEST_F(RawPrintingTest, TheReportReachesThePrinterInTheOemCodePageWithItsCodes)
{
    // The second line begins with an escape byte, which must reach the printer unchanged rather
    // than being converted like the letters around it.
    const QStringList report = {QStringLiteral("Başlık"), QStringLiteral("\x1bGçalışma")};
    ASSERT_TRUE(SpoolToPrinter(report, QString(), QString(), queue_->queueName()));
    // Each line ends in CR LF, the first line also carries the byte the default condensed setting
    // appends, and the job closes with a form feed on a line of its own.
    const QByteArray expected("Ba\x9fl\x8dk\x0f\r\n\x1bG\x87\x61l\x8d\x9fma\r\n\x0c\r\n");
    EXPECT_EQ(printed(expected.size()), expected);
    // The same bytes must also be left in the spool file under the program's Temp folder, not only
    // sent to the queue.
    QFile spool(programFile(QStringLiteral("Temp/Dokum0.Txt")));
    ASSERT_TRUE(spool.open(QIODevice::ReadOnly));
    EXPECT_EQ(spool.readAll(), expected);
}

TEST_F(RawPrintingTest, APrinterNamePartSelectsTheQueueAndHeadingsRepeat)
{
    // An exact name wins even when earlier names contain the part; without one, B_RAW is expected
    // over A_RAW, and no containing name at all gives nullopt.
    EXPECT_EQ(MatchRawPrinter({QStringLiteral("A_RAW"), QStringLiteral("B_RAW"), QStringLiteral("RAW")}, QStringLiteral("RAW")),
              QStringLiteral("RAW"));
    EXPECT_EQ(MatchRawPrinter({QStringLiteral("A_RAW"), QStringLiteral("B_RAW")}, QStringLiteral("RAW")), QStringLiteral("B_RAW"));
    EXPECT_EQ(MatchRawPrinter({QStringLiteral("A_RAW")}, QStringLiteral("LASER")), std::nullopt);

    // Page length 4 with condensed off: a to d fill the first page, the form feed joins d, then H1
    // and H2 repeat before e, and the final form feed follows.
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("4"));
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    PageHeaderLine1 = QStringLiteral("H1");
    PageHeaderLine2 = QStringLiteral("H2");
    ASSERT_TRUE(PrintRawReport({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                QStringLiteral("e")},
                               QStringLiteral("X.LST"), QStringLiteral("RAW_TE")));
    const QByteArray expected("a\r\nb\r\nc\r\nd\x0c\r\nH1\r\nH2\r\ne\r\n\x0c\r\n");
    EXPECT_EQ(printed(expected.size()), expected);
}

TEST_F(RawPrintingTest, LongBillsPrintPartByPartAfterTheQuestion)
{
    // With the first-page item count at 2, the first part ends on item 3 with a form feed. The
    // user then gets an Info message to continue. The second part starts with the same four-byte
    // command that PaginateLongBill calls paperCommand, then eleven blank lines, then item 4.
    SetParam(QStringLiteral("Adisyon Basimi"), QStringLiteral("1.Sayfada Adisyon kalemleri sayisi"), QStringLiteral("2"));
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    ASSERT_TRUE(SpoolLongBill({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, QString(),
                              QString(), queue_->queueName()));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("2. Adisyonu Taktiktan Sonra TAMAM a basiniz...")});
    const QByteArray firstPart("1\r\n2\r\n3\x0c");
    const QByteArray secondPart = QByteArray("\x1b\x63\x30\x04\r\n") + QByteArray("\r\n").repeated(11) + "4\r\n\x0c";
    EXPECT_EQ(printed(firstPart.size() + secondPart.size()), firstPart + secondPart);
}

TEST_F(RawPrintingTest, EveryPrinterCodeBelow128ReachesThePrinterAsItsByte)
{
    // Builds "<000001…127>", every code from 0 to 127 as three decimal digits inside angle
    // brackets, and the matching raw bytes in the same order.
    QString codes = QStringLiteral("<");
    QByteArray expected;
    for (int code = 0; code < 0x80; ++code) {
        codes += QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
        expected.append(char(code));
    }
    codes += QLatin1Char('>');
    // The codes stand in front of the blanks that keep the template's width.
    const QByteArray spooled = reports::SpoolBytes(ExpandPrinterCodes(codes));
    // Comparing hex strings makes a failure print readable byte lists even for NUL and control
    // bytes.
    EXPECT_EQ(spooled.left(expected.size()).toHex(' '), expected.toHex(' '));
    const QByteArray blanks = spooled.mid(expected.size());
    EXPECT_EQ(blanks, QByteArray(blanks.size(), ' '));

    // The expanded bytes then go through TTranPrn to the queue, which must deliver them unchanged,
    // NUL included.
    const QString spool = reports::WriteSpoolFile(programFile(QStringLiteral("Temp")), spooled);
    ASSERT_FALSE(spool.isEmpty());
    TTranPrn printer;
    printer.PrinterName = queue_->queueName();
    printer.FileName = spool;
    ASSERT_TRUE(printer.Print());
    EXPECT_EQ(printed(spooled.size()).toHex(' '), spooled.toHex(' '));
}

TEST_F(RawPrintingTest, ASpoolFileThatCannotBeReadIsAFailureAndPrintsNothing)
{
    TTranPrn printer;
    printer.PrinterName = queue_->queueName();
    // Opens, but every read fails (its first page is not mapped).
    printer.FileName = QStringLiteral("/proc/self/mem");
    bool printedEvent = false;
    // The after-print event must stay silent when the read fails.
    printer.OnAfterPrint = [&printedEvent](TTranPrn&) { printedEvent = true; };
    EXPECT_FALSE(printer.Print());
    EXPECT_FALSE(printedEvent);
    // With no error handler set, the failure is reported through the default message.
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Error:ReadFile!")});

    // Jobs print in order: the next one's bytes come first when the failed one sent nothing.
    const QString spool = reports::WriteSpoolFile(programFile(QStringLiteral("Temp")), "after\r\n");
    printer.FileName = spool;
    printer.OnAfterPrint = nullptr;
    ASSERT_TRUE(printer.Print());
    EXPECT_EQ(printed(7), QByteArray("after\r\n"));
}

TEST_F(RawPrintingTest, PrinterErrorsGoToTheirEventOrAMessage)
{
    TTranPrn printer;
    // An unknown queue fails at the open step and, with no handler, produces the default message.
    printer.PrinterName = QStringLiteral("NO_SUCH_QUEUE");
    printer.FileName = programFile(QStringLiteral("Database.Ini"));
    EXPECT_FALSE(printer.Print());
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Error:OpenPrinter!")});

    user.clear();
    int fileErrors = 0;
    // With OnOpenFileError set, a missing file goes to that handler once and no message is shown.
    printer.OnOpenFileError = [&fileErrors](TTranPrn&) { ++fileErrors; };
    printer.PrinterName = queue_->queueName();
    printer.FileName = programFile(QStringLiteral("missing.txt"));
    EXPECT_FALSE(printer.Print());
    EXPECT_EQ(fileErrors, 1);
    EXPECT_TRUE(user.texts().isEmpty());

    // Turning DefaultMessage off also silences the open-printer message, even though that error
    // has no handler.
    printer.DefaultMessage = false;
    printer.PrinterName = QStringLiteral("NO_SUCH_QUEUE");
    EXPECT_FALSE(printer.Print());
    EXPECT_TRUE(user.texts().isEmpty());
}

} // namespace
} // namespace kb::test
