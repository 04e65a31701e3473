#include "banded/Paginator.h"

#include "banded/Code128.h"
#include "banded/Expression.h"
#include "banded/ReportData.h"
#include "banded/ValueFormat.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <limits>

namespace kb::banded {
namespace {

// Running totals for one aggregate call in an expression. min and max start at the extremes so
// that the first value replaces both, and value() reports 0 for an average, minimum or maximum
// when no value was counted.
struct Aggregate {
    AggregateKind kind = AggregateKind::Sum;
    Expression argument;
    QString dataBand;
    QString ownerBand;
    double sum = 0;
    double count = 0;
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();

    void reset()
    {
        sum = count = 0;
        min = std::numeric_limits<double>::max();
        max = std::numeric_limits<double>::lowest();
    }
    double value() const
    {
        switch (kind) {
        case AggregateKind::Sum: return sum;
        case AggregateKind::Count: return count;
        // For example, a sum of 30 over 4 counted values gives 7.5.
        case AggregateKind::Avg: return count ? sum / count : 0;
        case AggregateKind::Min: return count ? min : 0;
        case AggregateKind::Max: return count ? max : 0;
        }
        return 0;
    }
};

// broken marks text that failed to compile; a broken memo is drawn with empty text and a broken
// barcode with an empty value.
struct CompiledObject {
    const ReportObject* source = nullptr;
    CompiledText text;
    QImage image;
    bool broken = false;
};

struct CompiledBand {
    const Band* band = nullptr;
    QList<CompiledObject> objects;
    // -1 when the band names no dataset or names one that does not exist.
    int slot = -1;
    // Set only for a group header whose condition compiled; plan() keeps a group header only when
    // this tests true.
    Expression condition;
    QList<int> feeds;   // aggregates over this data band's rows
    QList<int> resets;  // aggregates shown in this band, restarted after it
};

// The bands of one report page by their part in the layout.
struct PagePlan {
    const DesignPage* page = nullptr;
    CompiledBand* title = nullptr;
    CompiledBand* pageHeader = nullptr;
    CompiledBand* columnHeader = nullptr;
    CompiledBand* master = nullptr;
    QList<CompiledBand*> details;
    QList<CompiledBand*> groupHeaders;  // outermost first
    QList<CompiledBand*> groupFooters;  // paired with groupHeaders by index
    CompiledBand* columnFooter = nullptr;
    CompiledBand* pageFooter = nullptr;
    CompiledBand* summary = nullptr;
    QList<CompiledObject> freeObjects;
    // Owns the compiled bands that the fields above point to; each CompiledBand sits behind its
    // own unique_ptr, so those pointers stay valid as the vector grows.
    std::vector<std::unique_ptr<CompiledBand>> bands;
};

class Renderer : public ExpressionNames, public ExpressionScope {
public:
    Renderer(const ReportDesign& design, ReportData& data) : design_(design), data_(data)
    {
        // One current row per data slot, -1 until a band moves through that slot.
        rows_.fill(-1, ReportData::kSlotCount);
        // Variables are evaluated once, here, before any band runs; their values stay fixed for
        // both passes.
        compileVariables();
        for (const DesignPage& page : design.pages)
            if (!page.dataPage)
                plans_.push_back(plan(page));
    }

    bool needsPageCount() const { return usesTotalPages_; }

    // Each pass starts from page 0 with cleared totals, so the counting pass and the drawing pass
    // lay out alike; returns the number of pages produced.
    int run(PageSink& sink, int totalPages, bool counting)
    {
        sink_ = &sink;
        counting_ = counting;
        totalPages_ = totalPages;
        pageNumber_ = 0;
        for (Aggregate& aggregate : aggregates_)
            aggregate.reset();
        for (const auto& p : plans_)
            runPage(*p);
        return pageNumber_;
    }

    QStringList problems() const { return problems_; }

    // ExpressionNames
    std::optional<int> slot(const QString& name) const override
    {
        const int index = data_.slotIndex(name);
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    std::optional<int> field(int slot, const QString& name) const override
    {
        const int index = data_.at(slot).fieldIndex(name);
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    // Names match case-insensitively after trimming; the first match wins.
    std::optional<int> variable(const QString& name) const override
    {
        for (int i = 0; i < design_.variables.size(); ++i)
            if (design_.variables.at(i).name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return std::nullopt;
    }
    // Called while compiling text. The band must be a master or detail band somewhere in the
    // design; each call registers a new aggregate even for a repeated one, owned by the band being
    // compiled (none for page objects and variables).
    int aggregate(AggregateKind kind, const Expression& argument, const QString& band) override
    {
        bool known = false;
        for (const DesignPage& page : design_.pages)
            for (const Band& b : page.bands)
                known = known || (b.name.compare(band, Qt::CaseInsensitive) == 0
                                  && (b.kind == BandKind::MasterData || b.kind == BandKind::DetailData));
        if (!known)
            throw ExpressionError(QStringLiteral("%1: no such data band").arg(band));
        Aggregate a;
        a.kind = kind;
        a.argument = argument;
        a.dataBand = band;
        a.ownerBand = compilingBand_;
        aggregates_.append(a);
        return int(aggregates_.size() - 1);
    }

    // ExpressionScope
    QVariant fieldValue(int slot, int field) const override { return data_.at(slot).value(rows_.at(slot), field); }
    QVariant systemValue(SystemValue value) const override
    {
        switch (value) {
        case SystemValue::Page: return pageNumber_;
        case SystemValue::TotalPages: return totalPages_;
        case SystemValue::Line: return line_;
        case SystemValue::Date: return QDate::currentDate();
        case SystemValue::Time: return QTime::currentTime();
        }
        return {};
    }
    QVariant variableValue(int variable) const override { return variables_.at(variable); }
    QVariant aggregateValue(int aggregate) const override { return aggregates_.at(aggregate).value(); }

private:
    // Each distinct message is kept once, in the order first seen.
    void problem(const QString& object, const QString& reason)
    {
        const QString text = object + QStringLiteral(": ") + reason;
        if (!problemSet_.contains(text)) {
            problemSet_.insert(text);
            problems_ << text;
        }
    }

    void compileVariables()
    {
        for (const ReportVariable& v : design_.variables) {
            QVariant value = v.value;
            try {
                // A value is an expression; one that is none stands as written.
                ExpressionScope& scope = *this;
                if (!v.value.trimmed().isEmpty())
                    value = Evaluate(CompileExpression(v.value, *this), scope);
            } catch (const ExpressionError&) {
            }
            variables_.append(value);
        }
    }

    CompiledObject compile(const ReportObject& object)
    {
        CompiledObject c;
        c.source = &object;
        try {
            if (object.kind == ObjectKind::Memo || object.kind == ObjectKind::Barcode) {
                c.text = CompileText(object.text, *this);
                // A single use of the total page count anywhere makes RenderReport run a counting
                // pass first.
                for (const TextPart& part : std::as_const(c.text))
                    usesTotalPages_ = usesTotalPages_ || UsesTotalPages(part.expression);
            }
        } catch (const ExpressionError& error) {
            problem(object.name, error.reason());
            c.broken = true;
        }
        // Pictures are decoded once here; one that does not decode is reported and later skipped
        // by draw().
        if (object.kind == ObjectKind::Picture && !object.picture.isEmpty()) {
            c.image = QImage::fromData(object.picture);
            if (c.image.isNull())
                problem(object.name, QStringLiteral("the picture is not an image"));
        }
        return c;
    }

    std::unique_ptr<PagePlan> plan(const DesignPage& page)
    {
        auto p = std::make_unique<PagePlan>();
        p->page = &page;
        QList<const Band*> ordered;
        for (const Band& band : page.bands)
            ordered << &band;
        // The sort is stable, so bands with equal tops keep their order in the file; for the band
        // kinds kept once per page, the first one wins.
        std::stable_sort(ordered.begin(), ordered.end(), [](const Band* a, const Band* b) { return a->top < b->top; });
        QList<CompiledBand*> footers;
        for (const Band* band : ordered) {
            auto compiled = std::make_unique<CompiledBand>();
            compiled->band = band;
            // Aggregates compiled within this band's objects record it as their owner.
            compilingBand_ = band->name;
            for (const ReportObject& object : band->objects)
                compiled->objects << compile(object);
            if (!band->dataSet.isEmpty()) {
                compiled->slot = data_.slotIndex(band->dataSet);
                if (compiled->slot < 0)
                    problem(band->name, QStringLiteral("%1: no such dataset").arg(band->dataSet));
            }
            if (band->kind == BandKind::GroupHeader && !band->condition.trimmed().isEmpty()) {
                try {
                    compiled->condition = CompileExpression(band->condition, *this);
                } catch (const ExpressionError& error) {
                    problem(band->name, QStringLiteral("condition %1: %2").arg(band->condition, error.reason()));
                }
            }
            CompiledBand* b = compiled.get();
            p->bands.push_back(std::move(compiled));
            switch (band->kind) {
            case BandKind::ReportTitle: if (!p->title) p->title = b; break;
            case BandKind::PageHeader: if (!p->pageHeader) p->pageHeader = b; break;
            case BandKind::ColumnHeader: if (!p->columnHeader) p->columnHeader = b; break;
            case BandKind::MasterData:
                if (!p->master)
                    p->master = b;
                else
                    problem(band->name, QStringLiteral("only the first master band of a page is printed"));
                break;
            case BandKind::DetailData: p->details << b; break;
            // A group header without a compiled condition is left out of the grouping.
            case BandKind::GroupHeader: if (b->condition) p->groupHeaders << b; break;
            case BandKind::GroupFooter: footers << b; break;
            case BandKind::ColumnFooter: if (!p->columnFooter) p->columnFooter = b; break;
            case BandKind::PageFooter: if (!p->pageFooter) p->pageFooter = b; break;
            case BandKind::ReportSummary: if (!p->summary) p->summary = b; break;
            }
        }
        compilingBand_.clear();
        for (const ReportObject& object : page.objects)
            p->freeObjects << compile(object);
        // The footer nearest the data closes the innermost group.
        const qsizetype groups = p->groupHeaders.size();
        // With two headers and footers F0, F1 in top order, the outer group gets F1 and the inner
        // gets F0; a level with no footer gets null, and footers beyond the header count are
        // unused.
        for (qsizetype level = 0; level < groups; ++level)
            p->groupFooters << footers.value(groups - 1 - level, nullptr);
        // A data band feeds every aggregate registered so far that names it; a non-data band
        // resets the aggregates compiled in its own objects.
        for (const auto& band : p->bands) {
            for (int i = 0; i < aggregates_.size(); ++i) {
                if (aggregates_.at(i).dataBand.compare(band->band->name, Qt::CaseInsensitive) == 0)
                    band->feeds << i;
                const bool dataBand = band->band->kind == BandKind::MasterData || band->band->kind == BandKind::DetailData;
                if (!dataBand && aggregates_.at(i).ownerBand.compare(band->band->name, Qt::CaseInsensitive) == 0)
                    band->resets << i;
            }
        }
        return p;
    }

    // Layout state of the page being filled.
    double pixels(double mm) const { return mm * kPixelsPerMillimetre; }
    // Bands stop where the page footer begins: the paper height less the bottom margin, converted
    // to pixels, less the footer's height, which is already in pixels.
    double bottomLimit() const
    {
        const double footer = plan_->pageFooter ? plan_->pageFooter->band->height : 0;
        return pixels(plan_->page->paperHeight - plan_->page->bottomMargin) - footer;
    }

    void startPage(bool first)
    {
        ++pageNumber_;
        page_.items.clear();  // keeps its room: the next page holds about as many items
        page_.size = QSizeF(pixels(plan_->page->paperWidth), pixels(plan_->page->paperHeight));
        page_.landscape = plan_->page->landscape;
        y_ = pixels(plan_->page->topMargin);
        // The title is placed only on the first page of each report page; the column header is
        // repeated only while rows are running and the band asks for it.
        if (first && plan_->title)
            place(*plan_->title);
        if (plan_->pageHeader)
            place(*plan_->pageHeader);
        if (inData_ && plan_->columnHeader && plan_->columnHeader->band->reprintOnNewPage)
            place(*plan_->columnHeader);
        // Cleared after the headers, so the first band on a page is always placed even when it
        // does not fit, rather than opening new pages without end.
        pageHasContent_ = false;
    }

    void finishPage()
    {
        // Ends any open line of columns, so the next page starts at the first column.
        closeColumnRow();
        if (plan_->pageFooter) {
            y_ = bottomLimit();
            place(*plan_->pageFooter);
        }
        const double left = pixels(plan_->page->leftMargin);
        // Page objects are drawn last, from the margins' top-left corner, over the bands.
        for (const CompiledObject& object : std::as_const(plan_->freeObjects))
            draw(object, left, pixels(plan_->page->topMargin));
        sink_->addPage(page_);
        // The items are cleared after the sink has the page; the list keeps its room for the next
        // one.
        page_.items.clear();
    }

    // Prints a band, on a new page when it does not fit; a data band's row
    // counts in the totals of the page it lands on.
    void print(CompiledBand& band, bool row = false)
    {
        if (band.band->columns > 1) {
            printInColumn(band, row);
            return;
        }
        closeColumnRow();
        // The check is skipped on an empty page, so a band taller than the page still prints once.
        if (pageHasContent_ && y_ + band.band->height > bottomLimit()) {
            finishPage();
            startPage(false);
        }
        // The row is fed after any page break, so the page footer that finishPage placed does not
        // include it.
        if (row)
            feed(band);
        place(band);
        pageHasContent_ = true;
    }

    // A band of several columns fills a line of them before it moves down.
    void printInColumn(CompiledBand& band, bool row)
    {
        // A page break happens only before the first column of a line.
        if (column_ == 0 && pageHasContent_ && y_ + band.band->height > bottomLimit()) {
            finishPage();
            startPage(false);
        }
        if (row)
            feed(band);
        columnBand_ = &band;
        // Each column is offset by width plus gap: with a width of 200 and a gap of 10, column 2
        // starts 420 to the right.
        const double step = band.band->columnWidth + band.band->columnGap;
        // y is not moved per column; closeColumnRow moves it once the line ends.
        place(band, column_ * step, false);
        pageHasContent_ = true;
        if (++column_ == band.band->columns)
            closeColumnRow();
    }

    // The line of columns being filled ends: what follows goes below it.
    void closeColumnRow()
    {
        if (column_ == 0 || !columnBand_)
            return;
        y_ += columnBand_->band->height;
        column_ = 0;
    }

    // Resets happen after drawing, so a footer shows its group's total and then restarts it for
    // the next group.
    void place(CompiledBand& band, double offset = 0, bool advance = true)
    {
        const double left = pixels(plan_->page->leftMargin) + offset;
        for (const CompiledObject& object : std::as_const(band.objects))
            draw(object, left, y_);
        if (advance)
            y_ += band.band->height;
        for (int i : std::as_const(band.resets))
            aggregates_[i].reset();
    }

    void feed(const CompiledBand& band)
    {
        for (int i : band.feeds) {
            Aggregate& a = aggregates_[i];
            double value = 1;
            // Without an argument each row counts as 1; a null value is skipped, adding neither to
            // the sum nor to the count.
            if (a.argument) {
                try {
                    const QVariant v = Evaluate(a.argument, *this);
                    if (v.isNull())
                        continue;
                    value = v.toDouble();
                } catch (const ExpressionError& error) {
                    problem(band.band->name, error.reason());
                    continue;
                }
            }
            a.sum += value;
            a.count += 1;
            a.min = std::min(a.min, value);
            a.max = std::max(a.max, value);
        }
    }

    // Literals and formatted values are joined in order. A part that fails is reported and left
    // out. When the whole text is one part whose value is a double, that number is also handed
    // back for spreadsheets.
    QString text(const CompiledObject& object, std::optional<double>* number)
    {
        QString result;
        for (const TextPart& part : object.text) {
            if (!part.expression) {
                result += part.literal;
                continue;
            }
            try {
                const QVariant value = Evaluate(part.expression, *this);
                if (object.text.size() == 1 && value.canConvert<double>() && value.typeId() == QMetaType::Double)
                    *number = value.toDouble();
                result += FormatValue(value, object.source->display);
            } catch (const ExpressionError& error) {
                problem(object.source->name, QStringLiteral("[%1]: %2").arg(part.source, error.reason()));
            }
        }
        // CRLF becomes LF, which paintText treats as a line break.
        if (result.contains(u'\r'))
            result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return result;
    }

    void draw(const CompiledObject& object, double left, double top)
    {
        // The counting pass builds no items; only the layout and page numbers matter there.
        if (!sink_ || counting_)
            return;
        const ReportObject& o = *object.source;
        if (o.kind == ObjectKind::Barcode) {
            drawBarcode(object, o.rect.translated(left, top));
            return;
        }
        if (o.kind == ObjectKind::Picture && object.image.isNull())
            return;
        // Built where it stays: a long report places hundreds of thousands of items.
        PageItem& item = page_.items.emplaceBack();
        item.rect = o.rect.translated(left, top);
        item.frame = o.frame;
        item.fill = o.fill;
        switch (o.kind) {
        case ObjectKind::Memo:
            item.kind = PageItem::Kind::Text;
            if (!object.broken)
                item.text = text(object, &item.number);
            item.font = o.font;
            item.alignment = o.alignment;
            item.wordWrap = o.wordWrap;
            break;
        case ObjectKind::Line:
            item.kind = PageItem::Kind::Line;
            // A line that is not diagonal lies along its rect's longer side: 100 by 3 becomes
            // horizontal, 3 by 100 vertical.
            if (!o.diagonal) {
                if (o.rect.width() >= o.rect.height())
                    item.rect.setHeight(0);
                else
                    item.rect.setWidth(0);
            }
            break;
        case ObjectKind::Rectangle:
            item.kind = PageItem::Kind::Rectangle;
            // A rectangle with no frame sides set gets all four.
            if (!item.frame.sides)
                item.frame.sides = FrameLeft | FrameRight | FrameTop | FrameBottom;
            break;
        case ObjectKind::Picture:
            item.kind = PageItem::Kind::Image;
            item.image = object.image;
            break;
        case ObjectKind::Barcode:
            break;
        }
    }

    // Even-indexed widths are drawn as black bars and odd ones left as gaps, scaled so that all
    // the modules fill the width: 100 modules in 200 px make each module 2 px. The bottom 12 px
    // hold the caption, and bars are at least 1 px tall.
    void drawBarcode(const CompiledObject& object, const QRectF& rect)
    {
        std::optional<double> unused;
        const QString value = object.broken ? QString() : text(object, &unused);
        const std::optional<QList<int>> widths = Code128Widths(value);
        if (!widths) {
            problem(object.source->name, QStringLiteral("\"%1\" cannot be written as Code 128").arg(value));
            return;
        }
        int modules = 0;
        for (int w : *widths)
            modules += w;
        const double textHeight = 12;
        const double module = rect.width() / modules;
        double x = rect.left();
        for (qsizetype i = 0; i < widths->size(); ++i) {
            const double width = widths->at(i) * module;
            if (i % 2 == 0) {
                PageItem bar;
                bar.kind = PageItem::Kind::Rectangle;
                bar.rect = QRectF(x, rect.top(), width, qMax(1.0, rect.height() - textHeight));
                bar.fill = Qt::black;
                page_.items.append(bar);
            }
            x += width;
        }
        PageItem caption;
        caption.rect = QRectF(rect.left(), rect.bottom() - textHeight, rect.width(), textHeight);
        caption.text = value;
        caption.font.pointSize = 7;
        caption.alignment = Qt::AlignHCenter | Qt::AlignTop;
        page_.items.append(caption);
    }

    // A failing condition is reported and gives a null key, which is then compared like any other
    // key.
    QVariant groupKey(const CompiledBand& band)
    {
        try {
            return Evaluate(band.condition, *this);
        } catch (const ExpressionError& error) {
            problem(band.band->name, error.reason());
            return {};
        }
    }

    // Each detail band shows the rows that its slot gives for the current master row. line_ counts
    // those rows from 1 and is put back to the master's line afterwards.
    void runDetails(int masterSlot, int masterRow)
    {
        for (CompiledBand* detail : std::as_const(plan_->details)) {
            if (detail->slot < 0 || masterSlot < 0)
                continue;
            DataSlot& slot = data_.at(detail->slot);
            const QList<int> rows = slot.rowsFor(data_.at(masterSlot), masterRow);
            int line = 0;
            const int masterLine = line_;
            for (int row : rows) {
                rows_[detail->slot] = row;
                line_ = ++line;
                print(*detail, true);
            }
            line_ = masterLine;
        }
    }

    // Footers print from the innermost group out to level from, each only if it exists.
    void groupFooters(qsizetype from)
    {
        for (qsizetype level = plan_->groupFooters.size() - 1; level >= from; --level)
            if (CompiledBand* footer = plan_->groupFooters.at(level))
                print(*footer);
    }

    void runData()
    {
        CompiledBand* master = plan_->master;
        const int slot = master->slot;
        // With a dataset, the count is its row count (0 if the dataset is unknown); without one,
        // the band's RowCount is used.
        const int count = !master->band->dataSet.isEmpty() ? (slot >= 0 ? data_.at(slot).rowCount() : 0)
                                                            : master->band->rowCount;
        if (count == 0)
            return;
        inData_ = true;
        if (plan_->columnHeader)
            print(*plan_->columnHeader);
        QList<QVariant> keys;
        for (int row = 0; row < count; ++row) {
            if (slot >= 0)
                rows_[slot] = row;
            QList<QVariant> current;
            for (CompiledBand* header : std::as_const(plan_->groupHeaders))
                current << groupKey(*header);
            // changed is the outermost level whose key differs from the previous row; row 0 opens
            // every level, and an unchanged row keeps it at the level count, so no footers or
            // headers print. Keys (A,1) then (A,2) give 1: the inner footer and header print.
            qsizetype changed = row == 0 ? 0 : current.size();
            for (qsizetype level = 0; row > 0 && level < current.size(); ++level) {
                if (current.at(level) != keys.at(level)) {
                    changed = level;
                    break;
                }
            }
            if (row > 0 && changed < current.size()) {
                // The footers show the group that ends: the previous row.
                if (slot >= 0)
                    rows_[slot] = row - 1;
                groupFooters(changed);
                if (slot >= 0)
                    rows_[slot] = row;
            }
            for (qsizetype level = changed; level < current.size(); ++level)
                print(*plan_->groupHeaders.at(level));
            keys = current;
            // The master line number is 1-based.
            line_ = row + 1;
            print(*master, true);
            runDetails(slot, row);
        }
        // After the last row every group closes, innermost first.
        groupFooters(0);
        inData_ = false;
        if (plan_->columnFooter)
            print(*plan_->columnFooter);
    }

    void runPage(const PagePlan& p)
    {
        plan_ = &p;
        inData_ = false;
        startPage(true);
        if (p.master)
            runData();
        if (p.summary)
            print(*p.summary);
        finishPage();
        // The column counter starts at 0 for the next report page.
        column_ = 0;
    }

    const ReportDesign& design_;
    ReportData& data_;
    std::vector<std::unique_ptr<PagePlan>> plans_;
    QList<Aggregate> aggregates_;
    QList<QVariant> variables_;
    QList<int> rows_;
    QString compilingBand_;
    bool usesTotalPages_ = false;
    QStringList problems_;
    QSet<QString> problemSet_;

    PageSink* sink_ = nullptr;
    bool counting_ = false;
    const PagePlan* plan_ = nullptr;
    Page page_;
    double y_ = 0;
    bool pageHasContent_ = false;
    int column_ = 0;
    const CompiledBand* columnBand_ = nullptr;
    bool inData_ = false;
    int pageNumber_ = 0;
    int totalPages_ = 0;
    int line_ = 0;
};

// Counts pages without keeping them, telling the report's sink.
class CountingSink : public PageSink {
public:
    // Tells the outer sink the running count after each page without keeping any page.
    explicit CountingSink(PageSink& outer) : outer_(outer) {}
    void addPage(const Page&) override { outer_.pageCounted(++pages_); }

private:
    PageSink& outer_;
    int pages_ = 0;
};

} // namespace

RenderOutcome RenderReport(const ReportDesign& design, ReportData& data, PageSink& sink)
{
    data.forgetIndexes();
    Renderer renderer(design, data);
    int totalPages = 0;
    // The first pass finds the page count for TotalPages; the second pass draws with it.
    if (renderer.needsPageCount()) {
        CountingSink counter(sink);
        totalPages = renderer.run(counter, 0, true);
    }
    RenderOutcome outcome;
    outcome.pageCount = renderer.run(sink, totalPages, false);
    outcome.problems = renderer.problems();
    return outcome;
}

} // namespace kb::banded
