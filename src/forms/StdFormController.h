#pragma once

#include "data/dataset/DataSet.h"
#include "forms/FormHooks.h"
#include "forms/FormSettings.h"
#include "forms/StdFormView.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kb::data {
class TDDSet;
}

namespace kb::forms {

// Open modes of a data form.
enum OpenMode { NewRecordMode = -1, ListMode = 0, RecordMode = 1, DetailMode = 2 };

// The modal result of a form that picked a row for its caller.
inline constexpr int kPickedResult = 99;
inline constexpr int kOkResult = 1;

// Who asked for a save: the save action, record navigation or "Kaydet Yeni".
enum class SaveRequest { Action, Navigation, SaveAndNew };

// What Esc does on a standard form.
enum class EscapeEffect { Nothing, CloseForm, BackToList };

// The rules of the standard list/record/detail form, without its window: the
// list refresh with its conditions and row limit, insert, edit, view, save
// with required fields, cancel, delete, clone, pick, navigation, the record
// counter, filter tabs, date range, branch filter, closing.
class StdFormController {
public:
    explicit StdFormController(StdFormView& view);
    ~StdFormController();

    // The datasets (record and detail may be null).
    data::TDDSet* listDataSet = nullptr;
    data::DataSet* recordDataSet = nullptr;
    data::TDDSet* detailDataSet = nullptr;

    QString formName;
    QString caption;
    int openMode = ListMode;
    bool picking = false;
    // Nothing is allowed until the form's rights have been applied at show.
    FormRights rights = FormRights::none();
    FormSettings settings;
    // The row limit of the unfiltered list (FORMLAR.MAXKAYIT).
    QString defaultTop;
    // The list dataset's own filter and order at creation.
    QString initialFilter;
    QString initialOrder;

    // Conditions of the list.
    QString gridFilterSql;
    QString tabFilterSql;
    QString dateRangeSql;
    bool dateBarVisible = false;
    std::optional<QDate> firstDate;
    std::optional<QDate> lastDate;
    QString branchValue;   // the branch selector's comma list

    // Captions of the three pages (translated).
    QString listCaption;
    QString recordCaption;
    QString detailCaption;

    std::function<void()> afterSave;   // descendants' after-save hook
    // The refusal of an empty required field; none: the standard form's text.
    std::function<QString(const data::Field& field)> requiredFieldMessage;
    // While set, a list that cannot be opened raises its error instead of
    // showing it (the show sequence decides then).
    bool raiseOpenErrors = false;
    std::unique_ptr<FormScript> script;

    // The value the last picking or record-mode form handed back (program-wide).
    static QString& pickedValue();

    // Applies the FORMLAR row: captions, row limit, required fields.
    void applySettings(const FormSettings& row);

    // The list refresh (a descendant's override calls it too).
    void RefreshList();
    // The user condition of the refresh: grid filter, date range and tab, joined by " AND ".
    QString userCondition();
    QString branchCondition() const;

    // Actions.
    void Insert();
    void Edit();
    void View();
    void Save(SaveRequest request = SaveRequest::Action);
    void Cancel();
    void Delete();
    void Clone();
    void Select();
    void First();
    void Prior();
    void Next();
    void Last();
    void ShowDetail();
    void SaveAndNew();
    void GoBack();

    // When the actions may run (the window enables them by these); nothing
    // runs while the list is not open. The actions check the rights again.
    bool canInsert() const;
    bool canEdit() const;
    bool canDelete() const;
    bool canSelect() const;
    bool canClone() const;
    bool canSave() const;
    bool canShowDetail() const;

    // The page changed: datasets and caption follow.
    void pageChanged(FormPage page);
    QString captionFor(FormPage page) const;
    QString filledDetailCaption() const;

    // "5 / 12"; the record count plus one twice while inserting.
    QString recordCounterText() const;
    void refreshRecordCounter();
    static QString stateText(data::DataSetState state);

    // Filter tabs: the captions, and the condition of a chosen caption.
    QStringList tabCaptions() const;
    QString tabCondition(const QString& tabCaption) const;
    void tabChanged(const QString& tabCaption);

    // Date range.
    void setDateRangeDefaults(int tag, const QDate& today);
    void setFirstDate(const QDate& date);
    void setLastDate(const QDate& date);

    // Shows the refusal when a right is missing; true then.
    bool refused(bool allowed) const;

    EscapeEffect escapeEffect() const;
    // False when the form is to stay open.
    bool closeQuery();
    // Closes the datasets; errors are shown, the form closes regardless.
    void closeForm();

    // The texts of the SQL display.
    QString sqlDisplayText() const;
    // The import of clipboard rows behind the import code and a question.
    void pasteFromClipboard(const QString& clipboardText);
    // Rows of tab-separated values appended as new records.
    int pasteRows(const QString& clipboardText, bool firstLineHeaders);
    // Runs a script moment; the error of onFormBeforeShow is shown, the others ignored.
    void runScript(const QString& routine);

private:
    bool listBrowsing() const;
    bool listHasRows() const;
    bool allows(int updateKind) const;
    bool mayInsert() const;
    bool openedInRecordMode() const { return openMode == RecordMode || openMode == NewRecordMode; }
    void postListIfEditing();
    void checkRequiredFields();
    void moveAndFollow(const std::function<void(data::DataSet&)>& move, bool reopenPageData);
    void deleteSelected(const QList<int>& records);
    void reopenDetail();

    StdFormView& view_;
};

// Inserts a row holding the current row's values, leaving out keys and
// counters (ID, OTOID, auto-increment, a first column named like an ID) and
// what cannot be written.
void InsertCopyOfCurrent(data::DataSet& dataSet);

// The message of a delete refused for related rows (the texts of SQL Server
// 2000 and of 2005 and later), naming the related table without its schema;
// empty when the error is another one.
QString ForeignKeyDeleteMessage(const QString& errorText);

} // namespace kb::forms
