// The standard form's tools: layouts, design commands, record history, rights, SQL, clipboard, grouping.
#include "forms/TFStdDev.h"

#include "core/IniFile.h"
#include "core/UserInterface.h"
#include "data/BranchChooser.h"
#include "data/SqlLiterals.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "forms/FormDesignCommands.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

namespace kb::forms {

// Loading first keeps whatever sections the file already holds, so only the sections these views
// write change; views with no data set write nothing, and a failed save shows the file path as a
// warning.
void TFStdDev::saveColumnLayouts()
{
    IniFile file(layoutFile_);
    file.load();
    for (grid::GridTableView* view : {DBG, DBD, RDBD})
        if (view->dataSource() && view->dataSource()->dataSet())
            view->saveLayout(file);
    if (!file.save())
        ShowWarning(layoutFile_);
}

void TFStdDev::readColumnLayouts()
{
    IniFile file(layoutFile_);
    // A missing or unreadable file leaves every view as it is; views without a data set are
    // skipped either way.
    const bool haveFile = QFile::exists(layoutFile_) && file.load();
    for (grid::GridTableView* view : {DBG, RDBD, DBD}) {
        if (!view->dataSource() || !view->dataSource()->dataSet())
            continue;
        if (haveFile)
            view->restoreLayout(file);
    }
}

void TFStdDev::chooseBranches()
{
    // The chooser starts from the current branch text, and its result is also stored on the
    // controller so the reopen below reads with it.
    BESubeler->setText(ChooseBranches(BESubeler->text()));
    controller_.branchValue = BESubeler->text();
    // On the detail page only TDBD is reopened; every other page refreshes the list.
    if (currentPage() == FormPage::Detail)
        data::ReopenDataSet(*TDBD);
    else
        RefreshList();
}

void TFStdDev::showRecordHistory()
{
    // History is shown for the record of whichever data set the current page shows; a closed,
    // empty or fieldless set shows nothing.
    data::TDDSet* focusedSet = currentPage() == FormPage::Detail ? controller_.detailDataSet : controller_.listDataSet;
    if (!focusedSet || !focusedSet->active() || focusedSet->isEmpty() || focusedSet->fieldCount() == 0)
        return;
    // The log form is filtered by the record's first field and its table name, e.g. a first field
    // of 42 gives KAYITNO= followed by 42 as a quoted literal.
    const QString filter = QStringLiteral("KAYITNO=") + QuotedSql(focusedSet->field(0).asString())
        + QStringLiteral(" AND [TABLOADI]=") + QuotedSql(focusedSet->TableNameFind());
    OpenRegisteredForm(QStringLiteral("TFLog"), ListMode, true, filter);
}

void TFStdDev::showFormRights() { OpenFormRightsEditor(windowTitle()); }

void TFStdDev::showSql() { ui().showMessage(controller_.sqlDisplayText()); }

void TFStdDev::copySelection()
{
    QStringList lines;
    const QStringList fields = visibleColumnFields();
    // One tab-separated line per selected record, values in visible column order; a column whose
    // field tDBG lacks is left out of the line, and no selection puts empty text on the clipboard.
    for (int record : DBG->selectedRecords()) {
        QStringList values;
        for (const QString& name : fields)
            if (const data::Field* field = tDBG->findField(name))
                values.append(field->displayTextOf(tDBG->valueAt(record, *field)));
        lines.append(values.join(QLatin1Char('\t')));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TFStdDev::pasteClipboard() { controller_.pasteFromClipboard(QApplication::clipboard()->text()); }

void TFStdDev::toggleGrouping()
{
    const bool on = !DBG->groupByBoxVisible();
    DBG->setGroupByBoxVisible(on);
    // Hiding the box also drops any grouping, so no grouping stays in effect out of sight.
    if (!on)
        DBG->clearGrouping();
    // The action's check mark is set from the new state so it always matches the box.
    action(QStringLiteral("AGruplama"))->setChecked(on);
}

void TFStdDev::toggleListFooter()
{
    const bool on = !DBG->footerVisible();
    DBG->setFooterVisible(on);
    // The footer sums every row: the list is read whole while it shows.
    controller_.defaultTop = on ? QString() : controller_.settings.maxRecords;
    // The list is read again so the changed row limit takes effect at once.
    RefreshList();
    action(QStringLiteral("AAltBilgi"))->setChecked(on);
}

void TFStdDev::autoEditFromList()
{
    QAction* act = action(QStringLiteral("AOtoEdit"));
    DBG->setAutoEdit(act->isChecked());
    // Only the form named FUrun also ties cell editing to the same check mark.
    if (objectName() == QLatin1String("FUrun"))
        DBG->setEditingEnabled(act->isChecked());
}

void TFStdDev::saveFormSize() { SaveFormSize(objectName(), size()); }

void TFStdDev::resetColumnLayouts()
{
    // With the file gone, readColumnLayouts finds no file and restores nothing.
    QFile::remove(layoutFile_);
    readColumnLayouts();
}

void TFStdDev::resetFormDesign() { ResetFormDesign(objectName(), layoutFile_); }

void TFStdDev::showFormDesignRow()
{
    // The form-list editor opens, modal in record mode on this form's row, only after the system
    // password is given.
    if (formRightsHook().askSystemPassword())
        OpenRegisteredForm(QStringLiteral("TFFormList"), RecordMode, true, QStringLiteral("FORMADI=") + QuotedSql(objectName()));
}

void TFStdDev::formDesignActive()
{
    // Without a design hook the user gets a not-yet-available notice only if settings allow
    // design; otherwise nothing happens.
    if (!formDesignHook().startDesign) {
        if (FormDesignAllowed(controller_.settings.designActive))
            ShowNotYetAvailable(QStringLiteral("Form Tasarımı Aktif"));
        return;
    }
    if (!formDesignHook().startDesign(*this, *PStdR, controller_.settings.designActive))
        return;
    // The designed area is the record page's panel.
    PC->setTabVisible(PC->indexOf(TSR), true);
    showPage(FormPage::Record);
}

void TFStdDev::chooseRequiredFields()
{
    // Needs an open list; a chooser that returns no value leaves the required fields unchanged.
    if (!tDBG->active())
        return;
    if (const std::optional<QString> list = ChooseRequiredFields(objectName(), *tDBG))
        controller_.settings.requiredFields = *list;
}

void TFStdDev::translateInto(const QString& languageCode) { formTranslationHook().translateForm(*this, languageCode); }

} // namespace kb::forms
