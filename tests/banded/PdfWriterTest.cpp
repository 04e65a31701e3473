/*
 * Exercises PdfExport, which takes laid-out Page objects one at a time through addPage and
 * completes the file on finish. It reports failure through finish's return value and error(). The
 * written files are checked from the outside: text, page count and page size through fixture
 * helpers, a picture of the first page through pdftoppm, and the stored images through pdfimages.
 * Sizes are page pixels at 96 per inch, so a rendering at 96 dpi compares pixel for pixel with the
 * layout.
 */
#include "BandedFixture.h"

#include "banded/Exports.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace kb::test {
namespace {

using namespace banded;

// A4 in page pixels at 96 per inch: 210 / 25.4 × 96 ≈ 793.7 and 297 / 25.4 × 96 ≈ 1122.5.
const QSizeF kA4(793.7, 1122.5);

// Builds one unwrapped line of text, aligned left and top unless told otherwise.
PageItem textItem(const QString& text, const QRectF& rect, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    PageItem item;
    item.text = text;
    item.rect = rect;
    item.alignment = alignment;
    item.wordWrap = false;
    return item;
}

// Rectangles get all four frame sides; other kinds leave frame.sides as PageItem sets it, so a
// line is drawn from its rect alone.
PageItem shape(PageItem::Kind kind, const QRectF& rect, const QColor& color, double width = 1)
{
    PageItem item;
    item.kind = kind;
    item.rect = rect;
    item.frame.color = color;
    item.frame.width = width;
    if (kind == PageItem::Kind::Rectangle)
        item.frame.sides = FrameLeft | FrameRight | FrameTop | FrameBottom;
    return item;
}

class PdfWriterTest : public BandedTest {
protected:
    // Adds every page and finishes. If finish returns false, the current test fails with the
    // export's error text.
    bool write(const QList<Page>& pages, const QString& name = QStringLiteral("w.pdf"))
    {
        PdfExport pdf(file(name));
        for (const Page& page : pages)
            pdf.addPage(page);
        const bool ok = pdf.finish();
        EXPECT_TRUE(ok) << pdf.error().toStdString();
        return ok;
    }

    // The first page at 96 dots per inch, so page pixels are image pixels; poppler's complaints fail the test.
    QImage rendered(const QString& name)
    {
        QProcess process;
        process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                   QStringLiteral("-png"), file(name), file(QStringLiteral("shot"))});
        // pdftoppm names its output as prefix, dash, page number, so page 1 of these one-page
        // files comes out as shot-1.png. Up to a minute is allowed.
        process.waitForFinished(60000);
        // Any text on standard error fails the test.
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), QString());
        return QImage(file(QStringLiteral("shot-1.png")));
    }
};

TEST_F(PdfWriterTest, TurkishTextReadsBackExactlyHoweverItIsSet)
{
    Page page;
    page.size = kA4;
    struct Case {
        QString text;
        Qt::Alignment alignment;
        bool bold, underline, wrap;
    };
    // The cases vary alignment, weight, underline and wrapping; the three ASCII rows between them
    // cover every printable character.
    const QList<Case> cases = {
        {QStringLiteral("ılık İnce şeker Şubat ğüzel Ğ çö ÇÖ Ü"), Qt::AlignLeft | Qt::AlignTop, false, false, false},
        {QStringLiteral("Sağ yaslı: 1.234,50 ₺"), Qt::AlignRight | Qt::AlignVCenter, false, false, false},
        {QStringLiteral("Kalın Işık Şölen"), Qt::AlignHCenter | Qt::AlignTop, true, false, false},
        {QStringLiteral("Altı çizili Ğöç"), Qt::AlignLeft | Qt::AlignTop, false, true, false},
        {QStringLiteral("Birinci satır İğne\nİkinci satır Çiğ"), Qt::AlignLeft | Qt::AlignTop, false, false, true},
        // Every printable ASCII letter: some glyph numbers hold the bytes of "(", ")", "\\" or line ends.
        {QStringLiteral("!\"#$%&'()*+,-./0123456789:;<=>?@"), Qt::AlignLeft | Qt::AlignTop, false, false, false},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"), Qt::AlignLeft | Qt::AlignTop, false, false, false},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz{|}~"), Qt::AlignLeft | Qt::AlignTop, false, false, false},
    };
    // Items go 60 pixels apart in 40-pixel boxes, so none overlap.
    double top = 40;
    for (const Case& c : cases) {
        PageItem item = textItem(c.text, QRectF(40, top, 400, 40), c.alignment);
        item.font.bold = c.bold;
        item.font.underline = c.underline;
        item.wordWrap = c.wrap;
        page.items << item;
        top += 60;
    }
    ASSERT_TRUE(write({page}));
    const QString text = pdfText(file(QStringLiteral("w.pdf")));
    // The wrapped case is split at its line break, and each line is searched for on its own in the
    // extracted text.
    for (const Case& c : cases)
        for (const QString& line : c.text.split(QLatin1Char('\n')))
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << " not in:\n" << text.toStdString();
}

TEST_F(PdfWriterTest, LinesFramesFillsAndTextLandWhereThePageSays)
{
    Page page;
    page.size = kA4;
    // A 2-pixel black line at y 200, and a blue 2-pixel frame from 100,300 to 300,400. Then comes
    // a red fill without sides from 400,300 to 500,400, and a right-aligned 16-point number in
    // 100..400 × 500..530.
    page.items << shape(PageItem::Kind::Line, QRectF(100, 200, 300, 0), Qt::black, 2)
               << shape(PageItem::Kind::Rectangle, QRectF(100, 300, 200, 100), Qt::blue, 2);
    PageItem filled = shape(PageItem::Kind::Rectangle, QRectF(400, 300, 100, 100), Qt::black);
    filled.frame.sides = 0;
    filled.fill = QColor(255, 0, 0);
    page.items << filled;
    PageItem right = textItem(QStringLiteral("99999"), QRectF(100, 500, 300, 30), Qt::AlignRight | Qt::AlignVCenter);
    right.font.pointSize = 16;
    page.items << right;
    ASSERT_TRUE(write({page}));

    const QImage image = rendered(QStringLiteral("w.pdf"));
    ASSERT_FALSE(image.isNull());
    // 793.7 × 1122.5 is expected to round up to 794 × 1123 pixels at 96 dpi.
    EXPECT_EQ(image.size(), QSize(794, 1123));
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // A 2-pixel line may fall on row 200 or row 201 after rounding, and row 190 must stay light.
    EXPECT_TRUE(dark(250, 200) || dark(250, 201)) << "the line";
    EXPECT_FALSE(dark(250, 190));
    // 450,350 is the middle of the fill, 100,350 lies on the frame's left side, and 200,350 lies
    // inside the frame.
    EXPECT_EQ(QColor(image.pixel(450, 350)), QColor(255, 0, 0)) << "the fill";
    const QColor side(image.pixel(100, 350));
    EXPECT_TRUE(side.blue() > 150 && side.red() < 100) << "the frame's left side";
    EXPECT_EQ(QColor(image.pixel(200, 350)), QColor(Qt::white)) << "inside the frame";

    // The right-aligned number ends at the memo's right edge less its gap.
    int rightmost = -1, leftmost = 10000;
    // The scan runs to x 420, past the box's right edge at 400, so text that overflows would be
    // seen.
    for (int y = 500; y < 530; ++y)
        for (int x = 100; x < 420; ++x)
            if (dark(x, y)) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
    // 398 allows about 2 pixels of inner gap from the right edge at 400, give or take 3.
    EXPECT_NEAR(rightmost, 398, 3);
    EXPECT_GT(leftmost, 300) << "five digits of 16 points are about 70 pixels wide";
}

TEST_F(PdfWriterTest, ManyPagesGoToTheFileAsTheyComeInTheirOwnSizes)
{
    // Only the last page is landscape, using A4 transposed.
    constexpr int kPages = 2000;
    PdfExport pdf(file(QStringLiteral("many.pdf")));
    qint64 sizeHalfway = 0;
    for (int n = 1; n <= kPages; ++n) {
        Page page;
        page.landscape = n == kPages;
        page.size = page.landscape ? kA4.transposed() : kA4;
        page.items << textItem(QStringLiteral("Sayfa %1 Müşteri Şahin").arg(n), QRectF(40, 40, 300, 20))
                   << shape(PageItem::Kind::Line, QRectF(40, 70, 500, 0), Qt::black);
        pdf.addPage(page);
        // The file size at page 1000 shows whether pages reach the disk before finish.
        if (n == kPages / 2)
            sizeHalfway = QFileInfo(file(QStringLiteral("many.pdf"))).size();
    }
    ASSERT_TRUE(pdf.finish()) << pdf.error().toStdString();
    EXPECT_GT(sizeHalfway, 100 * 1000) << "pages are written as they come, not kept until the end";
    EXPECT_EQ(pdfPages(file(QStringLiteral("many.pdf"))), kPages);
    // Page texts are separated by form feeds, so the list holds at least one entry per page.
    const QStringList pages = pdfText(file(QStringLiteral("many.pdf"))).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), kPages);
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Sayfa 1 Müşteri Şahin")));
    EXPECT_TRUE(pages.at(kPages - 1).contains(QStringLiteral("Sayfa 2000 Müşteri Şahin")));
    // The first page is portrait A4 in points: 793.7 × 72 / 96 ≈ 595 and 1122.5 × 72 / 96 ≈ 842.
    EXPECT_TRUE(pdfPageSize(file(QStringLiteral("many.pdf"))).startsWith(QStringLiteral("595 x 842")));
}

// A logo in the page header is drawn on every page from one picture in the file.
TEST_F(PdfWriterTest, APictureOnEveryPageIsStoredOnce)
{
    // The logo goes on all three pages, and page 3 also gets a different red picture.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QImage other(10, 10, QImage::Format_RGB32);
    other.fill(Qt::red);
    QList<Page> pages;
    for (int n = 0; n < 3; ++n) {
        Page page;
        page.size = kA4;
        PageItem picture;
        picture.kind = PageItem::Kind::Image;
        picture.rect = QRectF(40, 40, 80, 40);
        picture.image = logo;  // each page holds its own copy, as the layout hands them over
        page.items << picture;
        if (n == 2) {
            // The same item is reused with the other image, so it lands at the logo's rect.
            picture.image = other;
            page.items << picture;
        }
        pages << page;
    }
    ASSERT_TRUE(write(pages, QStringLiteral("logo.pdf")));

    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file(QStringLiteral("logo.pdf"))});
    ASSERT_TRUE(list.waitForFinished(60000));
    // "page num type width height color comp bpc enc interp object ID ...": the page and the object.
    QList<std::pair<int, int>> uses;
    // pdfimages -list prints two header lines first, which mid(2) drops. Column 0 is the page and
    // column 10 the object number. Lines of 11 cells or fewer, such as the trailing empty one, are
    // skipped.
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
        const QStringList cells = line.simplified().split(QLatin1Char(' '));
        if (cells.size() > 11)
            uses.append({cells.at(0).toInt(), cells.at(10).toInt()});
    }
    // Four uses are expected: the logo on pages 1, 2 and 3, then the other picture on page 3.
    ASSERT_EQ(uses.size(), 4);
    EXPECT_EQ(uses.at(0).first, 1);
    EXPECT_EQ(uses.at(1).first, 2);
    EXPECT_EQ(uses.at(2).first, 3);
    EXPECT_EQ(uses.at(0).second, uses.at(1).second);
    EXPECT_EQ(uses.at(0).second, uses.at(2).second) << "the logo is one object";
    EXPECT_NE(uses.at(3).second, uses.at(0).second) << "another picture is another object";
}

TEST_F(PdfWriterTest, AFileThatCannotBeWrittenOrAReportWithoutPagesSaysSo)
{
    // finish without any addPage must fail with a message about no pages.
    PdfExport none(file(QStringLiteral("none.pdf")));
    EXPECT_FALSE(none.finish());
    EXPECT_TRUE(none.error().contains(QStringLiteral("no pages")));

    // The folder does not exist, so the file cannot be created there.
    PdfExport blocked(file(QStringLiteral("missing/folder/x.pdf")));
    Page page;
    page.size = kA4;
    blocked.addPage(page);
    EXPECT_FALSE(blocked.finish());
    EXPECT_TRUE(blocked.error().contains(QStringLiteral("cannot be written")));

    // A disk that fills while the pages are written on their own thread.
    PdfExport full(QStringLiteral("/dev/full"));
    page.items << textItem(QStringLiteral("Müşteri"), QRectF(40, 40, 300, 20));
    for (int n = 0; n < 50; ++n)
        full.addPage(page);
    EXPECT_FALSE(full.finish());
    EXPECT_TRUE(full.error().contains(QStringLiteral("cannot be written"))) << full.error().toStdString();
}

// A report cancelled half way lets its export go without finishing it: the
// pages and fonts written on the export's thread go with it, and nothing else.
TEST_F(PdfWriterTest, AnExportLetGoHalfWayEndsQuietly)
{
    // Three rounds of 40 pages each are dropped without finish, every round on the same cut.pdf
    // path. The ordinary export after them must still write and read back.
    for (int round = 0; round < 3; ++round) {
        auto pdf = std::make_unique<PdfExport>(file(QStringLiteral("cut.pdf")));
        for (int n = 0; n < 40; ++n) {
            Page page;
            page.size = kA4;
            page.items << textItem(QStringLiteral("Sayfa %1 Şahin").arg(n), QRectF(40, 40, 300, 20));
            pdf->addPage(page);
        }
        // Destroying the export without calling finish is the case under test; it must return
        // without hanging or crashing.
        pdf.reset();
    }
    EXPECT_TRUE(write({[] {
        Page page;
        page.size = kA4;
        page.items << textItem(QStringLiteral("Sonra"), QRectF(40, 40, 300, 20));
        return page;
    }()}));
    EXPECT_TRUE(pdfText(file(QStringLiteral("w.pdf"))).contains(QStringLiteral("Sonra")));
}

} // namespace
} // namespace kb::test
