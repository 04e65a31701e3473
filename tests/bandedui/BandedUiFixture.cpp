/*
 * Test helpers shared by the designer and preview tests: addOrders fills the order and line
 * tables, useMasterDetail builds a one-page master/detail design over them and binds both queries
 * to a host, keyText gives the text a key press types, and shot saves a window picture on request.
 * The design's totals add the amounts addOrders writes, so three orders print 60 and forty print
 * 8200. keyText exists because the tests send key events themselves and must supply their text.
 */
#include "BandedUiFixture.h"

#include <QDir>

namespace kb::test {

using namespace banded;

// Order numbers run from 1 to count and each order gets two line rows, so count orders make
// 2*count lines. A second call adds orders numbered from 1 again.
void BandedUiTest::addOrders(int count)
{
    for (int no = 1; no <= count; ++no) {
        // Odd numbers get group A and even numbers B; the amount is no*10, so orders 1 to 40 add
        // up to 10*820 = 8200.
        addOrder(no, no % 2 ? QStringLiteral("A") : QStringLiteral("B"), QStringLiteral("Müşteri%1").arg(no), no * 10);
        // The third value here is the order number, and the detail memo prints it after "x", as in
        // "1. U4-a x 4" for order 4.
        addLine(no, QStringLiteral("U%1-a").arg(no), no, 1);
        addLine(no, QStringLiteral("U%1-b").arg(no), 1, 2);
    }
}

void BandedUiTest::useMasterDetail(TFFastReport3& host)
{
    ReportDesign design;
    DesignPage page;
    page.name = QStringLiteral("Page1");
    Band pageHeader = band(BandKind::PageHeader, QStringLiteral("PageHeader1"), 0, 24);
    ReportObject title = memo(QStringLiteral("Baslik"), QStringLiteral("Siparişler"), 0, 300);
    title.font.pointSize = 12;
    title.font.bold = true;
    title.rect.setHeight(22);
    pageHeader.objects << title;
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 40, 20, QStringLiteral("frDB"));
    // One memo prints number and customer together, for example "40 Müşteri40", so searches and
    // checks for a customer alone match other memos only.
    master.objects << memo(QStringLiteral("Memo4"), QStringLiteral("[frDB.\"NO\"] [frDB.\"MUSTERI\"]"), 0, 200);
    ReportObject amount = memo(QStringLiteral("Tutar"), QStringLiteral("[frDB.\"TUTAR\"]"), 500, 100);
    amount.alignment = Qt::AlignRight | Qt::AlignTop;
    master.objects << amount;
    Band detail = band(BandKind::DetailData, QStringLiteral("DetailData1"), 80, 18, QStringLiteral("frDB2"));
    detail.objects << memo(QStringLiteral("Urun"), QStringLiteral("[Line#]. [frDB2.\"URUN\"] x [frDB2.\"ADET\"]"), 40, 300);
    Band footer = band(BandKind::ColumnFooter, QStringLiteral("Footer1"), 120, 20);
    // SUM over MasterData1 adds TUTAR once per printed order, which gives the 60 and 8200 the
    // tests expect.
    footer.objects << memo(QStringLiteral("Toplam"), QStringLiteral("Toplam: [SUM(<frDB.\"TUTAR\">,MasterData1)]"), 0, 300);
    Band pageFooter = band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 160, 20);
    pageFooter.objects << memo(QStringLiteral("Sayfa"), QStringLiteral("Sayfa [Page#] / [TotalPages#]"));
    page.bands = {pageHeader, master, detail, footer, pageFooter};
    design.pages << page;
    design.dataSets << QStringLiteral("frDB") << QStringLiteral("frDB2");
    host.fr = design;
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
    host.bind(2, &query(QStringLiteral("SELECT * FROM SATIR")));
    // Ties the detail source to frDB so that SIPNO must equal the current order's NO, and each
    // order prints only its own two lines.
    host.data().at(1).relate(QStringLiteral("frDB"), {QStringLiteral("NO")}, {QStringLiteral("SIPNO")});
}

QString BandedUiTest::keyText(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl chords type nothing, so Ctrl+S, Ctrl+M or Ctrl+Plus reach the widgets as shortcuts
    // rather than as text.
    if (modifiers & Qt::ControlModifier)
        return QString();
    // Qt key codes in this range equal their ASCII codes, with letters upper-case, so Qt::Key_M
    // gives "m" and Qt::Key_Plus gives "+"; arrows, F-keys and Home fall outside and type nothing.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QString(QChar(key)).toLower();
    return QString();
}

void BandedUiTest::shot(QWidget& window, const QString& name)
{
    // Nothing is written unless KB_SHOT_DIR is set and the folder can be made; the picture goes to
    // <name>.png inside it.
    const QString folder = qEnvironmentVariable("KB_SHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace kb::test
