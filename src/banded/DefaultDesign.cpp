/*
 * Builds, in code, the starting design for new design files: one data page and an A4 portrait page
 * whose bands and memos are found by name elsewhere, as the automatic layout does. The memo and
 * band helpers fill only the fields that differ from the model's defaults.
 */
#include "banded/DefaultDesign.h"

namespace kb::banded {
namespace {

// Defaults give a 10 point, non-bold, top-left memo that wraps words.
ReportObject memo(const QString& name, QRectF rect, const QString& text, double size = 10, bool bold = false,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    ReportObject o;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.font.pointSize = size;
    o.font.bold = bold;
    o.alignment = alignment;
    return o;
}

Band band(BandKind kind, const QString& name, double top, double height, QList<ReportObject> objects = {})
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.top = top;
    b.height = height;
    b.objects = std::move(objects);
    return b;
}

} // namespace

ReportDesign DefaultDesign()
{
    ReportDesign design;
    // The design declares the single slot frDB, which MasterData1 below reads.
    design.dataSets << QStringLiteral("frDB");
    DesignPage data;
    data.name = QStringLiteral("Data");
    data.dataPage = true;
    design.pages << data;

    DesignPage page;
    page.name = QStringLiteral("Page1");
    // With the default 210 mm paper and 10 mm side margins this is (210 - 20) × 96 / 25.4 ≈ 718.1
    // pixels; full-width memos use it.
    const double width = page.printableWidth();
    page.bands << band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 18.9, 64,
                       {memo(QStringLiteral("Memo1"), QRectF(0, 36, width, 24), QString(), 14, true, Qt::AlignHCenter | Qt::AlignVCenter),
                        memo(QStringLiteral("Unvan1"), QRectF(0, 0, 400, 32), QString(), 8)});
    // Unvan1 is the second object of ReportTitle1; it stays on one line.
    page.bands.last().objects[1].wordWrap = false;
    page.bands << band(BandKind::PageHeader, QStringLiteral("PageHeader1"), 105.8, 20,
                       {memo(QStringLiteral("Kosullar"), QRectF(0, 0, width, 18), QString(), 8)});
    Band header = band(BandKind::ColumnHeader, QStringLiteral("Header1"), 147.4, 20);
    header.reprintOnNewPage = true;
    page.bands << header;
    // Each band sits about 41.5 pixels below the previous one in the designer; these group bands
    // around MasterData1 are the ones the automatic layout removes when no group is defined.
    page.bands << band(BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 188.9, 20,
                       {memo(QStringLiteral("GMemo"), QRectF(0, 0, width, 18), QString(), 9, true)});
    Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 230.5, 18,
                       {memo(QStringLiteral("Memo4"), QRectF(0, 0, 40, 16), QString(), 8)});
    master.dataSet = QStringLiteral("frDB");
    page.bands << master;
    page.bands << band(BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 272.1, 20,
                       {memo(QStringLiteral("Memo2"), QRectF(0, 0, width, 18), QString(), 8)});
    page.bands << band(BandKind::ColumnFooter, QStringLiteral("Footer1"), 313.7, 20,
                       {memo(QStringLiteral("Memo3"), QRectF(0, 0, width, 18), QString(), 8)});
    Band footer = band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 355.3, 22,
                       {memo(QStringLiteral("Memo36"), QRectF(0, 2, 160, 16), QStringLiteral("[Date]"), 8),
                        memo(QStringLiteral("Yetkili"), QRectF(240, 2, 240, 16), QString(), 8, false, Qt::AlignHCenter | Qt::AlignTop),
                        memo(QStringLiteral("Memo34"), QRectF(width - 160, 2, 160, 16), QStringLiteral("Sayfa [Page#] / [TotalPages#]"), 8,
                             false, Qt::AlignRight | Qt::AlignTop)});
    // The three page-footer memos (date, user, page number) share a line along their top edge.
    footer.objects[0].frame.sides = FrameTop;
    footer.objects[1].frame.sides = FrameTop;
    footer.objects[2].frame.sides = FrameTop;
    page.bands << footer;
    // Memo5 is a zero-size free memo on the page itself, not on a band.
    page.objects << memo(QStringLiteral("Memo5"), QRectF(0, 0, 0, 0), QString(), 8);
    design.pages << page;
    return design;
}

} // namespace kb::banded
