// The classic grid form's layout file, its date filter and its start settings.
#include "forms/TFStdAdo.h"

#include "core/FileWriteError.h"
#include "core/IniFile.h"
#include "core/IniSettings.h"
#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "forms/ClassicColumnLook.h"
#include "forms/FormDesignCommands.h"
#include "forms/TFKolonD.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

namespace kb::forms {
namespace {

// Day.month.year format shared by the date picker and the filter box, so a date written by one
// parses in setDateFilter.
const QString kBoxDate = QStringLiteral("dd.MM.yyyy");

// Keeps the saved order, name, caption and width; a layout of fields A, Gone and B against a
// dataset with only A and B gives two grid columns.
std::vector<grid::GridColumn> gridColumns(const QList<ClassicColumn>& columns, const data::DataSet& dataSet)
{
    std::vector<grid::GridColumn> result;
    for (const ClassicColumn& column : columns) {
        // A column of a field the list no longer has is passed over.
        if (dataSet.findField(column.fieldName))
            result.push_back({column.fieldName, column.caption, column.width});
    }
    return result;
}

// Collects visible grid columns whose field still exists, taking the caption from the field's
// display label rather than the grid header.
QList<ClassicColumn> shownColumns(const grid::GridTableView& view, const data::DataSet& dataSet)
{
    QList<ClassicColumn> columns;
    for (const grid::GridColumn& column : view.columns()) {
        const data::Field* field = dataSet.findField(column.fieldName);
        if (column.visible && field)
            columns.append({column.fieldName, field->displayLabel(), column.width});
    }
    return columns;
}

// Null when the view has no data source or the source has no dataset; callers skip the view then.
data::DataSet* boundDataSet(const grid::GridTableView& view)
{
    return view.dataSource() ? view.dataSource()->dataSet() : nullptr;
}

// An unreadable file raises a UserError with the path in native separators, so callers stop before
// writing anything.
IniFile loadedLayout(const QString& path)
{
    IniFile file(path);
    if (!file.load())
        throw UserError(QStringLiteral("Dosya okunamadı: ") + QDir::toNativeSeparators(path));
    return file;
}

// A failed save raises FileWriteError with the file's path instead of returning.
void saveLayout(const IniFile& file)
{
    if (!file.save())
        throw FileWriteError(file.path(), QStringLiteral("kaydedilemedi"));
}

} // namespace

// Every read and write below uses this one path, built from objectName and the window title.
QString TFStdAdo::classicLayoutFile() const { return ClassicLayoutPath(objectName(), windowTitle()); }

// A missing file is not an error: the form keeps its built columns and no file is created. When
// ReadClassicLayout reports a change, the file is written back before the layout is applied;
// errors are shown through runGuarded and do not reach the caller.
void TFStdAdo::readColumnLayouts()
{
    const QString path = classicLayoutFile();
    if (!QFile::exists(path))
        return;
    runGuarded([this, &path] {
        IniFile file = loadedLayout(path);
        bool changed = false;
        layout_ = ReadClassicLayout(file, windowTitle(), &changed);
        if (changed)
            saveLayout(file);
        applyLayout();
    });
}

// Needs layout_ already read and cbTarihFiltreVar already created by buildLayoutActions.
void TFStdAdo::applyLayout()
{
    data::TDDSet& list = *tDBG;
    // Only a closed list with a table name is opened this way; an open list keeps its rows.
    if (!list.active() && !list.eTableName.isEmpty()) {
        // The fields are learnt from an empty answer.
        list.setCommandText(QStringLiteral("SELECT * FROM [") + list.eTableName + QStringLiteral("] WHERE 1=0"));
        list.open();
    }
    // An empty section keeps the columns the form was built with: a list without columns shows nothing.
    if (!layout_.listColumns.isEmpty())
        DBG->setColumns(gridColumns(layout_.listColumns, list));
    // The detail and record grids take saved columns only when bound to a dataset and their
    // section is not empty.
    for (auto [view, columns] : {std::pair{DBD, &layout_.detailColumns}, std::pair{RDBD, &layout_.recordColumns}}) {
        if (const data::DataSet* dataSet = boundDataSet(*view); dataSet && !columns->isEmpty())
            view->setColumns(gridColumns(*columns, *dataSet));
    }
    controller().listCaption = Translated(layout_.listCaption);
    controller().recordCaption = Translated(layout_.recordCaption);
    controller().detailCaption = Translated(layout_.detailCaption);
    // A read-only flag only disables editing; a false flag leaves editing as the form set it.
    if (layout_.listReadOnly)
        DBG->setEditingEnabled(false);
    if (layout_.detailReadOnly)
        DBD->setEditingEnabled(false);
    if (!layout_.requiredFields.isEmpty()) {
        // Names are joined with a trailing comma, so A and B become "A,B,", stored in the settings
        // and then marked on the list's fields.
        controller().settings.requiredFields = layout_.requiredFields.join(QLatin1Char(',')) + QLatin1Char(',');
        MarkRequiredFields(list, controller().settings.requiredFields);
    }
    cbTarihFiltreVar->setVisible(layout_.dateFilterOn);
    // Boxes are rebuilt before the picker, since buildDatePicker looks up the date field's box in
    // boxes_.
    dropFilterBoxes();
    buildFilterBoxes();
    buildDatePicker();
}

// Each grid's columns take the classic look of their fields.
void TFStdAdo::applyColumnLooks()
{
    for (grid::GridTableView* view : {DBG, DBD, RDBD}) {
        data::DataSet* dataSet = boundDataSet(*view);
        // A grid whose dataset is missing or closed keeps its current look.
        if (!dataSet || !dataSet->active())
            continue;
        for (const grid::GridColumn& column : view->columns()) {
            if (data::Field* field = dataSet->findField(column.fieldName)) {
                PrepareClassicField(*field);
                view->setColumnLook(column.fieldName, ClassicColumnLook(*field));
            }
        }
    }
}

void TFStdAdo::buildDatePicker()
{
    // Any earlier picker is deleted first, so rebuilding after a layout change leaves one picker.
    delete datePicker_;
    datePicker_ = nullptr;
    QLineEdit* box = boxes_.value(layout_.dateField);
    // No picker without a date filter in the layout, while picking, or when the date field has no
    // filter box.
    if (!layout_.dateFilterOn || controller().picking || !box)
        return;
    datePicker_ = new QDateEdit(QDate::currentDate(), PFilter);
    datePicker_->setObjectName(QStringLiteral("dtp") + layout_.dateField);
    datePicker_->setCalendarPopup(true);
    datePicker_->setDisplayFormat(kBoxDate);
    // A picked day goes into the date box as dd.MM.yyyy and the list is read again, errors shown
    // through runGuarded.
    connect(datePicker_, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (QLineEdit* dateBox = boxes_.value(layout_.dateField)) {
            dateBox->setText(day.toString(kBoxDate));
            runGuarded([this] { RefreshList(); });
        }
    });
    placeFilterBoxes();
    // The box starts at today, so the first list read here is filtered to today.
    box->setText(QDate::currentDate().toString(kBoxDate));
    // Blocking signals keeps the checkbox from calling setDateFilter, so the list is read once,
    // below.
    const QSignalBlocker quiet(cbTarihFiltreVar);
    cbTarihFiltreVar->setChecked(true);
    datePicker_->show();
    RefreshList();
}

// Turning the filter on keeps a valid date already in the box, or writes the picker's date, or
// today without a picker; turning it off clears the box. The list is read again either way.
void TFStdAdo::setDateFilter(bool on)
{
    QLineEdit* box = boxes_.value(layout_.dateField);
    if (!box)
        return;
    if (datePicker_)
        datePicker_->setVisible(on);
    if (on) {
        if (!QDate::fromString(box->text(), kBoxDate).isValid())
            box->setText((datePicker_ ? datePicker_->date() : QDate::currentDate()).toString(kBoxDate));
    } else {
        box->clear();
    }
    RefreshList();
}

void TFStdAdo::saveColumnLayouts()
{
    // The file must already exist: loadedLayout throws otherwise, so nothing is written.
    IniFile file = loadedLayout(classicLayoutFile());
    // Only the current page's section is rewritten, then the file is read again so the grids show
    // the stored layout.
    switch (currentPage()) {
    case FormPage::List:
        WriteClassicColumns(file, kListColumnsSection, shownColumns(*DBG, *tDBG), 10);
        break;
    case FormPage::Detail:
        if (const data::DataSet* detail = boundDataSet(*DBD))
            WriteClassicColumns(file, kDetailColumnsSection, shownColumns(*DBD, *detail), 20);
        break;
    case FormPage::Record:
        if (const data::DataSet* record = boundDataSet(*RDBD))
            WriteClassicColumns(file, kRecordColumnsSection, shownColumns(*RDBD, *record), 20);
        break;
    }
    saveLayout(file);
    readColumnLayouts();
}

void TFStdAdo::chooseVisibleFields()
{
    // Nothing happens unless the system password is confirmed.
    if (!formRightsHook().askSystemPassword())
        return;
    IniFile file = loadedLayout(classicLayoutFile());
    QList<ClassicColumn> columns;
    for (const auto& [field, value] : file.entries(kListColumnsSection))
        columns.append(ParseClassicColumn(field, value));
    QStringList available;
    for (int i = 0; i < tDBG->fieldCount(); ++i)
        available << tDBG->field(i).fieldName();
    QStringList chosen;
    for (const ClassicColumn& column : std::as_const(columns))
        chosen << column.fieldName;
    TFKolonD dialog(available, chosen, this);
    // Cancelling writes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QList<ClassicColumn> kept;
    for (const QString& name : dialog.chosen()) {
        const auto known = std::find_if(columns.cbegin(), columns.cend(),
                                        [&name](const ClassicColumn& column) { return column.fieldName == name; });
        const data::Field* field = tDBG->findField(name);
        // A field already in the section keeps its caption and width; a new one gets its display
        // label, or its name without a field, and width 64, in the dialog's order.
        kept.append(known != columns.cend() ? *known : ClassicColumn{name, field ? field->displayLabel() : name, 64});
    }
    WriteClassicColumns(file, kListColumnsSection, kept, 0);
    saveLayout(file);
    readColumnLayouts();
}

void TFStdAdo::openLayoutFile()
{
    const QString path = classicLayoutFile();
    // A missing file is first written from what ReadClassicLayout puts in an unloaded IniFile, so
    // the program opens an existing file.
    if (!QFile::exists(path)) {
        IniFile file(path);
        ReadClassicLayout(file, windowTitle());
        saveLayout(file);
    }
    if (!ui().openWithAssociatedProgram(path))
        throw UserError(QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(path));
}

void TFStdAdo::buildLayoutActions()
{
    const auto addTool = [this](const char* name, const QString& caption, const std::function<void()>& run) {
        auto* act = new QAction(caption, StdActList);
        act->setObjectName(QString::fromLatin1(name));
        // Each tool runs through runGuarded, so an exception becomes a shown error; run is copied
        // into the slot.
        connect(act, &QAction::triggered, this, [run] { runGuarded(run); });
        mnuAraclar->addAction(act);
    };
    addTool("AKolonSec", QStringLiteral("Formda Gözükecek Alanları Seç"), [this] { chooseVisibleFields(); });
    addTool("ATnmAc", QStringLiteral("Form Tasarım Dosyasını Aç"), [this] { openLayoutFile(); });
    if (QAction* save = action(QStringLiteral("AFormTasKaydet")))
        save->setText(QStringLiteral("Form Tasarımını Kaydet"));

    cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBAlt);
    cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
    cbTarihFiltreVar->setVisible(false);
    // The cast relies on GBAlt having a box layout, which the standard form gives it.
    static_cast<QBoxLayout*>(GBAlt->layout())->addWidget(cbTarihFiltreVar);
    connect(cbTarihFiltreVar, &QCheckBox::toggled, this, [this](bool on) { runGuarded([this, on] { setDateFilter(on); }); });
}

void TFStdAdo::applyStartSettings()
{
    // Both settings are read under the first eight characters of objectName.
    const QString base = objectName().left(8);
    IniParameterCache* cache = FSDM ? FSDM->iniCache : nullptr;
    const QString size = GetIniSetting(programFolder(), base, QStringLiteral("Gorunum"),
                                       QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"), QStringLiteral("1"), cache);
    // Only "2", spaces trimmed, maximises; the default "1" or any other value leaves the window
    // state alone.
    if (size.trimmed() == QLatin1String("2"))
        setWindowState(windowState() | Qt::WindowMaximized);
    if (FSDM) {
        // As the sites' forms do, the limit stays for the forms opened afterwards.
        FSDM->StdRecordCount = GetIniSetting(programFolder(), base, QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"),
                                             FSDM->StdRecordCount, cache);
    }
}

} // namespace kb::forms
