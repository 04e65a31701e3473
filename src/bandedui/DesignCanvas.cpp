/*
 * Draws one page of the design and maps design positions to widget pixels. Every position builds
 * on origin(), the printable area's corner: the grey screen margin plus the page's left and top
 * margins converted with kPixelsPerMillimetre. Bands stack down from there by their top, a band's
 * objects are placed relative to the band's corner, and page-level objects relative to origin.
 * paintEvent turns each object into a PageItem and hands them all to PaintPage so they look as
 * printed, then adds outlines for frameless memos and the selection. The canvas follows the
 * editor's designChanged and selectionChanged signals to resize and repaint.
 */
#include "bandedui/DesignCanvas.h"

#include "banded/PagePainter.h"

#include <QPainter>

namespace kb::banded {
namespace {

constexpr double kMarginOnScreen = 20;  // grey space round the paper

// Builds the caption shown at a band's bottom right: band B bound to dataset D with condition C
// reads "B: D: C"; empty parts are left out.
QString bandCaption(const Band& band)
{
    QString caption = band.name;
    if (!band.dataSet.isEmpty())
        caption += QStringLiteral(": ") + band.dataSet;
    if (!band.condition.isEmpty())
        caption += QStringLiteral(": ") + band.condition;
    return caption;
}

// Data bands are tinted blue, group headers and footers green, every other kind beige, so kinds
// can be told apart at a glance.
QColor bandColour(BandKind kind)
{
    switch (kind) {
    case BandKind::MasterData:
    case BandKind::DetailData: return QColor(232, 242, 255);
    case BandKind::GroupHeader:
    case BandKind::GroupFooter: return QColor(236, 250, 236);
    default: return QColor(248, 246, 236);
    }
}

// An object as a page item, so the designer draws it as the report does.
PageItem itemOf(const ReportObject& object, QPointF at)
{
    PageItem item;
    item.rect = object.rect.translated(at);
    item.text = object.text;
    item.font = object.font;
    item.alignment = object.alignment;
    item.wordWrap = object.wordWrap;
    item.frame = object.frame;
    item.fill = object.fill;
    switch (object.kind) {
    case ObjectKind::Line:
        item.kind = PageItem::Kind::Line;
        item.frame.color = object.frame.color;
        // A line that is not diagonal and is wider than tall becomes a horizontal line along its
        // top edge; any other line keeps its rect.
        if (!object.diagonal && item.rect.height() < item.rect.width())
            item.rect.setHeight(0);
        break;
    case ObjectKind::Rectangle: item.kind = PageItem::Kind::Rectangle; item.frame.sides = 15; break;
    case ObjectKind::Picture:
        item.kind = PageItem::Kind::Image;
        // The stored picture bytes are decoded here on every paint; bytes Qt cannot read give a
        // null image.
        item.image = QImage::fromData(object.picture);
        break;
    case ObjectKind::Memo:
    // A barcode is drawn as its text, the same way as a memo.
    case ObjectKind::Barcode: item.kind = PageItem::Kind::Text; break;
    }
    return item;
}

} // namespace

DesignCanvas::DesignCanvas(DesignEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("DesignCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // A design change can move a band past the paper's bottom, so the size is recomputed before
    // repainting.
    connect(&editor_, &DesignEditor::designChanged, this, [this] {
        resize(sizeHint());
        update();
    });
    connect(&editor_, &DesignEditor::selectionChanged, this, qOverload<>(&QWidget::update));
}

void DesignCanvas::setPage(int page)
{
    // The index is not checked here; one outside the design makes designPage null, giving a
    // 200×200 empty grey canvas.
    page_ = page;
    resize(sizeHint());
    update();
}

const DesignPage* DesignCanvas::designPage() const
{
    const QList<DesignPage>& pages = editor_.design().pages;
    // A null result makes every geometry method below return an empty rect or ref.
    return page_ >= 0 && page_ < pages.size() ? &pages.at(page_) : nullptr;
}

QPointF DesignCanvas::origin() const
{
    const DesignPage* page = designPage();
    if (!page)
        return {kMarginOnScreen, kMarginOnScreen};
    return QPointF(kMarginOnScreen + page->leftMargin * kPixelsPerMillimetre, kMarginOnScreen + page->topMargin * kPixelsPerMillimetre);
}

QSize DesignCanvas::sizeHint() const
{
    const DesignPage* page = designPage();
    if (!page)
        return {200, 200};
    // The canvas is as tall as the paper or the lowest band, whichever is lower; band tops count
    // in pixels from the top margin, e.g. a top margin of 40 pixels and a band at 1200 of height
    // 100 reach 1340, plus the two screen margins.
    double bottom = page->paperHeight * kPixelsPerMillimetre;
    for (const Band& band : page->bands)
        bottom = std::max(bottom, page->topMargin * kPixelsPerMillimetre + band.top + band.height);
    return QSizeF(page->paperWidth * kPixelsPerMillimetre + 2 * kMarginOnScreen, bottom + 2 * kMarginOnScreen).toSize();
}

QRectF DesignCanvas::bandRect(int band) const
{
    const DesignPage* page = designPage();
    if (!page || band < 0 || band >= page->bands.size())
        return {};
    const Band& b = page->bands.at(band);
    return QRectF(origin() + QPointF(0, b.top), QSizeF(page->printableWidth(), b.height));
}

QRectF DesignCanvas::objectRect(const ObjectRef& ref) const
{
    const DesignPage* page = designPage();
    // A ref to another page, or one naming only a band, has no object rect.
    if (!page || ref.page != page_ || !ref.isObject())
        return {};
    // A band index selects that band's objects and -1 the page's own; stored rects are relative to
    // that band's corner or to origin respectively.
    const QList<ReportObject>& objects = ref.band >= 0 ? page->bands.at(ref.band).objects : page->objects;
    if (ref.object >= objects.size())
        return {};
    const QPointF at = ref.band >= 0 ? bandRect(ref.band).topLeft() : origin();
    return objects.at(ref.object).rect.translated(at);
}

// Searches in reverse drawing order so the object painted on top wins: page-level objects first,
// as they are drawn last, then bands from the last, each band's objects from the last. A point
// inside a band but on none of its objects gives that band with object -1.
ObjectRef DesignCanvas::hit(QPointF point) const
{
    const DesignPage* page = designPage();
    if (!page)
        return {};
    // A line has no height: it is caught a few pixels either side.
    const auto contains = [&point](const QRectF& rect) { return rect.normalized().adjusted(-2, -3, 2, 3).contains(point); };
    for (int o = int(page->objects.size()) - 1; o >= 0; --o)
        if (contains(objectRect({page_, -1, o})))
            return {page_, -1, o};
    for (int b = int(page->bands.size()) - 1; b >= 0; --b) {
        // The band is taken one pixel lower so the separator line drawn on its bottom edge still
        // belongs to it.
        if (!bandRect(b).adjusted(0, 0, 0, 1).contains(point))
            continue;
        for (int o = int(page->bands.at(b).objects.size()) - 1; o >= 0; --o)
            if (contains(objectRect({page_, b, o})))
                return {page_, b, o};
        return {page_, b, -1};
    }
    return {};
}

QRectF DesignCanvas::resizeHandle(const QRectF& rect) const
{
    // A 7-pixel square starting 3 pixels up and left of the corner, so it straddles the corner the
    // user drags.
    return QRectF(rect.bottomRight() - QPointF(3, 3), QSizeF(7, 7));
}

void DesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(160, 160, 160));
    const DesignPage* page = designPage();
    if (!page)
        return;
    // The paper starts at the screen margin; origin() adds the page margins to that corner.
    const QRectF paper(kMarginOnScreen, kMarginOnScreen, page->paperWidth * kPixelsPerMillimetre, page->paperHeight * kPixelsPerMillimetre);
    painter.fillRect(paper, Qt::white);
    const QPointF corner = origin();
    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
    // Dotted outline of the printable area: printable width across, down to the paper's bottom
    // less the bottom margin.
    painter.drawRect(QRectF(corner, QSizeF(page->printableWidth(), paper.bottom() - corner.y() - page->bottomMargin * kPixelsPerMillimetre)));

    Page drawn;
    drawn.size = size();
    QFont captionFont = font();
    captionFont.setPointSizeF(7);
    // Band fills, bottom lines and captions are painted first, while their objects are only
    // collected, so PaintPage later draws every object over all band fills.
    for (int b = 0; b < page->bands.size(); ++b) {
        const Band& band = page->bands.at(b);
        const QRectF area = bandRect(b);
        painter.fillRect(area, bandColour(band.kind));
        painter.setPen(QColor(150, 150, 150));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.setFont(captionFont);
        painter.setPen(QColor(120, 120, 120));
        painter.drawText(area.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignBottom, bandCaption(band));
        for (const ReportObject& object : band.objects)
            drawn.items << itemOf(object, area.topLeft());
    }
    for (const ReportObject& object : page->objects)
        drawn.items << itemOf(object, corner);
    // Band objects and page-level objects go through the same painter as the printed report.
    PaintPage(painter, drawn);

    // Memos without a frame still show where they are.
    painter.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
    for (const PageItem& item : std::as_const(drawn.items))
        if (item.kind == PageItem::Kind::Text && !item.frame.sides)
            painter.drawRect(item.rect);

    const ObjectRef& selected = editor_.selection();
    // A selection on another page draws no highlight here.
    if (selected.page != page_)
        return;
    if (selected.isObject()) {
        const QRectF r = objectRect(selected);
        painter.setPen(QPen(QColor(0, 90, 220), 1, Qt::DashLine));
        // The handle is filled at the unnormalized corner, the one the resize drag moves.
        painter.drawRect(r.normalized());
        painter.fillRect(resizeHandle(r), QColor(0, 90, 220));
    } else if (selected.isBand()) {
        painter.setPen(QPen(QColor(0, 90, 220), 2));
        painter.drawRect(bandRect(selected.band));
    }
}

} // namespace kb::banded
