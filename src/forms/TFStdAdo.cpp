/*
 * Adds the classic list filtering to the standard form and turns it into the list's own SELECT
 * statement. The constructor hides the grid's filter row, puts a strip PFilter of boxes above the
 * list and a search row below it, and rewires print and rights to their classic versions.
 * RefreshList collects the list data set's settings, the tab filter, the extra condition, the row
 * limit and the filled boxes into one statement. It reopens the data set only when that text
 * changes. The boxes are created once, after the list is first active, one per visible column, and
 * placeFilterBoxes keeps them over their header sections whenever sizes or order change.
 */
#include "forms/TFStdAdo.h"

#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "forms/ClassicColumnLook.h"
#include "forms/TableForms.h"
#include "grid/GridHeader.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kb::forms {
namespace {

// A lookup column's box searches the lookup table; its values have the type of the field shown.
std::optional<LookupSource> lookupSource(const data::Field& field)
{
    // Only a lookup field whose lookup data set is a TDDSet with a table name gets a source. Any
    // other field returns nullopt, so its box stays disabled unless it is a plain data field.
    const auto* table = qobject_cast<const data::TDDSet*>(field.lookupDataSet);
    if (field.kind() != data::FieldKind::Lookup || !table || table->eTableName.isEmpty())
        return std::nullopt;
    return LookupSource{field.keyField, table->eTableName, field.lookupKeyField, field.lookupResultField};
}

QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TFStdAdo::TFStdAdo(QWidget* parent) : TFStdDev(parent)
{
    // The boxes above the columns take the place of the grid's filter row;
    // the columns keep the widths of the layout file.
    listView().setFilterRowVisible(false);
    listView().setColumnAutoWidth(false);
    listView().setSortedTitleColour(ClassicSortedTitleColour());
    detailView().setColumnAutoWidth(false);
    // PFilter filters itself so that a double-click on the strip's free space clears every box.
    PFilter = new QWidget(TSG);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    PFilter->setFixedHeight(24);
    PFilter->installEventFilter(this);
    // Index 1 puts the strip after the page's first widget; buildButtonRows later inserts its
    // button row at 0, above both.
    static_cast<QBoxLayout*>(TSG->layout())->insertWidget(1, PFilter);

    auto* bottom = static_cast<QBoxLayout*>(GBAlt->layout());
    LBul = new QLabel(GBAlt);
    LBul->setObjectName(QStringLiteral("LBul"));
    EAra = new QLineEdit(GBAlt);
    EAra->setObjectName(QStringLiteral("EAra"));
    EAra->installEventFilter(this);
    BBul = button(QStringLiteral("&Bul"), "BBul", GBAlt);
    SBEkFilitre = button(QStringLiteral("Ek Filitre"), "SBEkFilitre", GBAlt);
    SBSil = button(QStringLiteral("Filitreleri Temizle"), "SBSil", GBAlt);
    EkFilitre = new QLabel(GBAlt);
    EkFilitre->setObjectName(QStringLiteral("EkFilitre"));
    for (QWidget* w : std::initializer_list<QWidget*>{LBul, EAra, BBul, SBEkFilitre, EkFilitre, SBSil})
        bottom->addWidget(w);
    // textEdited fires only on user typing, not on setText, and the search(false) it runs stops
    // above the automatic row limit.
    connect(EAra, &QLineEdit::textEdited, this, [this] { runGuarded([this] { search(false); }); });
    connect(BBul, &QPushButton::clicked, this, [this] { runGuarded([this] { search(true); }); });
    connect(SBEkFilitre, &QPushButton::clicked, this, [this] { runGuarded([this] { editExtraCondition(); }); });
    connect(SBSil, &QPushButton::clicked, this, [this] { runGuarded([this] { clearFilterBoxes(); }); });
    // A resized or dragged header section moves the boxes with it, so each box stays over its own
    // column.
    connect(&listView().header(), &QHeaderView::sectionResized, this, [this] { placeFilterBoxes(); });
    connect(&listView().header(), &QHeaderView::sectionMoved, this, [this] { placeFilterBoxes(); });
    // The detail and record grids get their looks once their data is open.
    connect(PC, &QTabWidget::currentChanged, this, [this] { applyColumnLooks(); });

    buildLayoutActions();
    buildButtonRows();
    // The message joins the field name with the translated rest, e.g. "TUTAR" followed by " Alanı
    // Doldurulması Zorunludur…".
    controller().requiredFieldMessage = [](const data::Field& field) {
        return field.fieldName()
             + Translated(QStringLiteral(" Alanı Doldurulması Zorunludur\rLütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
    };

    // A classic form prints its record on a print form chosen from its list;
    // the action is enabled only with the print right.
    QAction* print = action(QStringLiteral("AYazdir"));
    // With a null slot, every connection from print to this form is dropped, so only the classic
    // handler below runs.
    disconnect(print, &QAction::triggered, this, nullptr);
    connect(print, &QAction::triggered, this, [this] {
        runGuarded([this] {
            // The detail set is passed only when the detail view has a data source; otherwise the
            // record prints alone.
            if (!controller().refused(controller().rights.print))
                formExportHook().printRecord(*this, *tDBG, detailView().dataSource() ? TDBD : nullptr);
        });
    });

    // A classic form's rights are edited in the classic rights editor.
    for (const char* name : {"AYetkiler", "AYetkiler2"}) {
        QAction* act = action(QString::fromLatin1(name));
        // The same dropping of this form's handlers applies to both rights actions before the
        // classic editor is hooked on.
        disconnect(act, &QAction::triggered, this, nullptr);
        connect(act, &QAction::triggered, this,
                [this] { runGuarded([this] { OpenFormRightsEditor(windowTitle(), QStringLiteral("TFYetkiT")); }); });
    }
}

// The controller's defaultTop wins over the session's StdRecordCount. With neither, the limit is
// empty.
QString TFStdAdo::rowLimit()
{
    if (!controller().defaultTop.isEmpty())
        return controller().defaultTop;
    return FSDM ? FSDM->StdRecordCount : QString();
}

std::vector<FilterBox> TFStdAdo::filterBoxes() const
{
    std::vector<FilterBox> boxes;
    for (const QString& name : visibleColumnFields()) {
        const QLineEdit* box = boxes_.value(name);
        const data::Field* field = tDBG->findField(name);
        // Boxes holding only spaces, or columns whose field is not in the list, add nothing.
        // Otherwise the text is passed untrimmed.
        if (!box || !field || box->text().trimmed().isEmpty())
            continue;
        boxes.push_back({name, field->dataType(), box->text(), lookupSource(*field)});
    }
    return boxes;
}

void TFStdAdo::RefreshList()
{
    data::TDDSet& list = *tDBG;
    // A pending edit is posted before the statement changes under it. A failed post becomes a
    // UserError carrying the data set's error text.
    if (list.active() && list.state() != data::DataSetState::Browse) {
        try {
            list.post();
        } catch (const std::exception& error) {
            throw UserError(QStringLiteral("Kayıt yapılamadı : ") + data::errorText(error));
        }
    }
    ClassicListSelect select;
    select.table = list.eTableName;
    select.columns = list.eColumns;
    select.distinct = list.eDistinct;
    select.filter = list.eFilter;
    select.tabFilter = controller().tabFilterSql;
    select.extraCondition = extraCondition_;
    select.order = list.eOrder;
    // A clicked title's order is the list's order now.
    if (!listView().sortOrder().empty())
        select.sortColumn = list.eOrder;
    select.rowLimit = rowLimit();
    FilterBoxRules rules;
    rules.dialect = CurrentSqlDialect();
    rules.today = QDate::currentDate();
    // The date field is marked as carrying a time only while the date filter is on and the layout
    // says the field has one.
    if (layout_.dateFilterOn && layout_.dateFieldHasTime)
        rules.dateFieldWithTime = layout_.dateField;
    // Both person names are searched only when the list has MADI2 and the parameter reads "1",
    // which is also its default.
    rules.searchBothNames = list.findField(QStringLiteral("MADI2"))
                         && GetParam(QStringLiteral("Onburo"), QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"),
                                     QStringLiteral("1")) == QLatin1String("1");
    const QString sql = ClassicListSql(select, FilterBoxesCondition(filterBoxes(), rules));
    SetStatusText(sql, 0);
    // The data set is reopened only when it is closed or the text changed, so Enter on unchanged
    // boxes does not read the list again.
    if (!list.active() || sql != list.commandText()) {
        list.close();
        list.eNotClrCT = false;
        list.setCommandText(sql);
        list.open();
    }
    // This comes after the open because buildFilterBoxes returns early while the list is inactive.
    buildFilterBoxes();
    const bool english = FSDM && FSDM->LanguageCode.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0;
    // The limit shows in the counter only when no box filters. With a box filled, the count stands
    // alone, since the filtered rows may be fewer than the limit.
    LCount->setText(Translated(ClassicRowCounterText(list.recordCount(), FilterBoxesCondition(filterBoxes(), rules).isEmpty() ? rowLimit() : QString(), english)));
}

void TFStdAdo::buildFilterBoxes()
{
    // Boxes are built once. dropFilterBoxes empties boxes_, so the next call after it builds them
    // again.
    if (!boxes_.isEmpty() || !tDBG->active())
        return;
    applyColumnLooks();
    for (const QString& name : visibleColumnFields()) {
        auto* box = new QLineEdit(PFilter);
        box->setObjectName(name);
        box->setFrame(false);
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #FCFDC8; } QLineEdit:disabled { background: #D4D0C8; }"));
        box->setToolTip(QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + name);
        const data::Field* field = tDBG->findField(name);
        // Calculated or other non-data fields get a disabled box unless they are lookups with a
        // source, matching what filterBoxes can turn into SQL.
        box->setEnabled(field && (field->kind() == data::FieldKind::Data || lookupSource(*field)));
        connect(box, &QLineEdit::returnPressed, this, [this] { runGuarded([this] { RefreshList(); }); });
        boxes_.insert(name, box);
        box->show();
    }
    // LBul, which names the field EAra searches, defaults to the first visible column only while
    // it is still blank.
    if (LBul->text().isEmpty() && !visibleColumnFields().isEmpty())
        LBul->setText(visibleColumnFields().first());
    placeFilterBoxes();
}

void TFStdAdo::dropFilterBoxes()
{
    qDeleteAll(boxes_);
    boxes_.clear();
}

void TFStdAdo::placeFilterBoxes()
{
    const grid::GridHeader& header = listView().header();
    const QStringList fields = visibleColumnFields();
    // Header positions are relative to the rows viewport, and this offset turns them into PFilter
    // coordinates. For example, a viewport at x=20 in the parent and PFilter at x=0 gives an
    // offset of 20.
    const int offset = listView().rows().viewport()->mapTo(PFilter->parentWidget(), QPoint(0, 0)).x() - PFilter->x();
    for (int i = 0; i < fields.size(); ++i) {
        QLineEdit* box = boxes_.value(fields.at(i));
        if (!box)
            continue;
        // i is used as the visual position and mapped to its logical section, whose viewport
        // position and width size the box.
        const int logical = header.logicalIndex(i);
        box->setGeometry(offset + header.sectionViewportPosition(logical), 0, header.sectionSize(logical) + 1, PFilter->height());
        // The date picker covers the date field's box exactly, following it through every move and
        // resize.
        if (datePicker_ && fields.at(i) == layout_.dateField)
            datePicker_->setGeometry(box->geometry());
    }
}

void TFStdAdo::resizeEvent(QResizeEvent* event)
{
    // The base handles the resize first, so the header has its new geometry before the boxes
    // follow it.
    TFStdDev::resizeEvent(event);
    placeFilterBoxes();
}

void TFStdAdo::clearFilterBoxes()
{
    for (QLineEdit* box : std::as_const(boxes_))
        box->clear();
    // Clearing alone would leave the list filtered, so the list is read anew.
    RefreshList();
}

void TFStdAdo::search(bool always)
{
    data::TDDSet& list = *tDBG;
    const QString text = EAra->text();
    const data::Field* field = list.findField(LBul->text());
    // Nothing happens when the list is closed, LBul names no field of the list, or the search text
    // is empty.
    if (!list.active() || !field || text.isEmpty())
        return;
    const bool picking = controller().picking;
    const QString limit = GetParam(QStringLiteral("Genel Tanimlar"),
                                   picking ? QStringLiteral("SECMODU nda otomatik arama yapilacak maximum kayit sayisi")
                                           : QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
                                   picking ? QStringLiteral("2000") : QStringLiteral("100"));
    // Typing searches only up to the limit (defaults 2000 in picking mode, 100 otherwise): with
    // 150 rows in normal mode, typing does nothing and Enter still searches. A non-numeric
    // parameter reads as 0, which stops typing searches on any non-empty list.
    if (!always && list.recordCount() > limit.toInt())
        return;
    QVariant key = text;
    if (field->dataType() == db::FieldType::DateTime) {
        // Only "dd.MM" and "dd.MM.yyyy" are tried. "15.03" gets this year appended, other lengths
        // return silently, and "15.13" fails as month 13 and raises the error.
        if (text.size() != 5 && text.size() != 10)
            return;
        const QDate day = text.size() == 10 ? QDate::fromString(text, QStringLiteral("dd.MM.yyyy"))
                                            : QDate::fromString(text + QLatin1Char('.') + QString::number(QDate::currentDate().year()),
                                                                QStringLiteral("dd.MM.yyyy"));
        if (!day.isValid())
            throw UserError(Translated(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
        key = day.startOfDay();
        // Dates are located exactly at the day's start, and focus moves to the rows only on a hit,
        // so a miss leaves the caret in EAra.
        if (list.locate(field->fieldName(), {key}))
            listView().rows().setFocus();
        return;
    }
    // Other types match ignoring case on a partial key, so typing leads to the first row that
    // fits.
    list.locate(field->fieldName(), {key}, data::LocateOptions(data::LocateOption::CaseInsensitive) | data::LocateOption::PartialKey);
}

void TFStdAdo::editExtraCondition()
{
    // The password is asked before the level check, and cancelling it ends quietly.
    if (!formRightsHook().askOperationPassword(QStringLiteral("Ek Filitre Şifresi")))
        return;
    // The condition goes into the statement as written: only the highest level writes statements.
    if (!FSDM || FSDM->UserLevel < 7)
        throw UserError(Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    const std::optional<QString> condition =
        ui().askText(QStringLiteral("Ek Filitreyi Giriniz"), QStringLiteral("Ek Filitre"), extraCondition_, false);
    // Cancelling or returning the same text changes nothing. The new text is compared before
    // trimming and stored trimmed.
    if (!condition || *condition == extraCondition_)
        return;
    extraCondition_ = condition->trimmed();
    EkFilitre->setText(extraCondition_);
    RefreshList();
}

bool TFStdAdo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PFilter && event->type() == QEvent::MouseButtonDblClick) {
        runGuarded([this] { clearFilterBoxes(); });
        return true;
    }
    // These keys move through the list without leaving EAra, so the user can keep typing.
    if (watched == EAra && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runGuarded([this] { search(true); });
            return true;
        case Qt::Key_Home:
            runGuarded([this] { controller().First(); });
            return true;
        case Qt::Key_End:
            runGuarded([this] { controller().Last(); });
            return true;
        case Qt::Key_Up:
            runGuarded([this] { controller().Prior(); });
            return true;
        case Qt::Key_Down:
            runGuarded([this] { controller().Next(); });
            return true;
        default:
            break;
        }
    }
    return TFStdDev::eventFilter(watched, event);
}

} // namespace kb::forms
