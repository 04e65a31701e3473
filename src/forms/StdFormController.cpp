/*
 * Drives the standard data form. It holds the form's list, record and detail datasets with their
 * settings and rights, and tells the view what to show through calls such as showPage, finish and
 * setRecordCounter. RefreshList builds the list's user, branch and row-limit properties from the
 * grid filter, date bar and tab, then reopens the list. The actions check rights and update kinds,
 * post or cancel pending edits, and most end by refreshing the counter. Errors reach the caller as
 * DataSetError, while SilentAbort passes through untouched.
 */
#include "forms/StdFormController.h"

#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/SqlFilters.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"

#include <QRegularExpression>
#include <algorithm>

namespace kb::forms {
namespace {

using data::DataSetError;
using data::DataSetState;
using data::TDDSet;

const QString kAndJoin = QStringLiteral(" AND ");

// Blank conditions are skipped, and " AND " goes only between two non-blank parts.
void appendCondition(QString& to, const QString& condition)
{
    if (condition.trimmed().isEmpty())
        return;
    if (!to.trimmed().isEmpty())
        to += kAndJoin;
    to += condition;
}

bool editing(const data::DataSet* dataSet)
{
    // A null dataset counts as not editing.
    return dataSet && (dataSet->state() == DataSetState::Edit || dataSet->state() == DataSetState::Insert);
}

[[noreturn]] void raise(const QString& text) { throw DataSetError(text); }

QString firstFieldText(const data::DataSet& dataSet)
{
    // Empty unless the dataset is open with fields and either has rows or is inserting; during an
    // insert, the new record's first field is read.
    if (!dataSet.active() || dataSet.fieldCount() == 0 || (dataSet.isEmpty() && dataSet.state() != DataSetState::Insert))
        return {};
    return dataSet.field(0).asString();
}

// The branch rules for one list of codes; each later rule replaces the earlier.
QString branchRules(const TDDSet& dataSet, const QString& codes)
{
    QString condition;
    // Checked from weakest to strongest: with both SKODU and SUBEKODU present, the SUBEKODU rule
    // wins. SUBEID counts only when the dataset's eSubeZorunlu is set.
    if (dataSet.findField(QStringLiteral("KSKODU")))
        condition = LikeFilterSql(codes, QStringLiteral("KSKODU"));
    if (dataSet.findField(QStringLiteral("SKODU")))
        condition = LikeFilterSql(codes, QStringLiteral("SKODU"));
    if (dataSet.findField(QStringLiteral("SUBEKODU")))
        condition = SubeFilterSql(codes);
    if (dataSet.findField(QStringLiteral("SUBEID")) && dataSet.eSubeZorunlu)
        condition = SubeFilterSql(codes);
    // A rule is an OR list; joined by AND to the next one it must stay whole.
    return condition.trimmed().isEmpty() ? QString() : QLatin1Char('(') + condition + QLatin1Char(')');
}

std::optional<QDate> readDate(const QString& text)
{
    // Formats are tried in order and the first valid date wins, so a dotted text reads day first.
    // The month-first format only takes what the day-first ones reject, such as a month part above
    // 12.
    for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "dd/MM/yyyy", "MM.dd.yyyy"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// A text with the leading "[driver][server]" tags of an ODBC message removed.
QString withoutDriverTags(QString text)
{
    // Each leading "[...]" is cut in turn; an unclosed "[" ends the loop with the text as it
    // stands.
    while (text.startsWith(QLatin1Char('['))) {
        const qsizetype end = text.indexOf(QLatin1Char(']'));
        if (end < 0)
            break;
        text = text.mid(end + 1);
    }
    return text;
}

} // namespace

// Keeps the view it is given, and every action reports back through it.
StdFormController::StdFormController(StdFormView& view) : view_(view) {}

StdFormController::~StdFormController() = default;

// One value shared by every controller; Save and Select write the chosen record's first field
// here.
QString& StdFormController::pickedValue()
{
    static QString value;
    return value;
}

void StdFormController::applySettings(const FormSettings& row)
{
    settings = row;
    listCaption = Translated(row.listCaption);
    // When a caption equals the list caption, its translation is reused rather than asked for
    // again.
    recordCaption = row.recordCaption == row.listCaption ? listCaption : Translated(row.recordCaption);
    detailCaption = row.detailCaption == row.listCaption ? listCaption : Translated(row.detailCaption);
    // MAXKAYIT becomes the row limit that RefreshList uses only while no user condition applies.
    defaultTop = row.maxRecords;
    // Required flags are set here only when the list is already open; RefreshList sets them after
    // each open.
    if (listDataSet && listDataSet->active())
        MarkRequiredFields(*listDataSet, row.requiredFields);
}

bool StdFormController::listBrowsing() const { return listDataSet && !editing(listDataSet); }

bool StdFormController::listHasRows() const { return listDataSet && listDataSet->active() && !listDataSet->isEmpty(); }

bool StdFormController::allows(int updateKind) const
{
    // updateKind is a TDDSet::UpdateKind flag tested against the dataset's allowed set; no list
    // means not allowed.
    return listDataSet && (listDataSet->eAllowedUpdateKinds & TDDSet::UpdateKind(updateKind));
}

bool StdFormController::refused(bool allowed) const
{
    if (allowed)
        return false;
    // Shows the session's own no-right text when it has one, else the standard one, and returns
    // true so callers can stop at once.
    ShowInfo(FSDM && !FSDM->NoRightMessage.isEmpty() ? FSDM->NoRightMessage
                                                     : QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    return true;
}

bool StdFormController::mayInsert() const { return rights.insert && allows(TDDSet::ukInsert); }

void StdFormController::postListIfEditing()
{
    // Only a modified record in edit or insert is posted. Errors other than SilentAbort become a
    // DataSetError that starts with "Kayıt yapılamadı".
    if (!editing(listDataSet) || !listDataSet->modified())
        return;
    try {
        listDataSet->post();
    } catch (const data::SilentAbort&) {
        throw;
    } catch (const std::exception& error) {
        raise(Translated(QStringLiteral("Kayıt yapılamadı : ")) + data::errorText(error));
    }
}

QString StdFormController::userCondition()
{
    QString condition = gridFilterSql;
    dateRangeSql.clear();
    // The range applies only with a date field, a visible date bar and two valid dates, e.g. field
    // TARIH gives "(TARIH BETWEEN <first> AND <last>)". Otherwise dateRangeSql stays cleared.
    if (!settings.dateField.isEmpty() && dateBarVisible && firstDate && lastDate && firstDate->isValid()
        && lastDate->isValid())
        dateRangeSql = QLatin1Char('(') + settings.dateField + QStringLiteral(" BETWEEN ") + DateSql(*firstDate)
            + QStringLiteral(" AND ") + DateSql(*lastDate) + QLatin1Char(')');
    // Joined in the order grid filter, date range, tab filter.
    appendCondition(condition, dateRangeSql);
    appendCondition(condition, tabFilterSql);
    return condition;
}

QString StdFormController::branchCondition() const
{
    if (!listDataSet)
        return {};
    QString condition;
    // The form's branch value and the user's branch codes each give their own bracketed rule,
    // joined by AND, so both must hold.
    if (!branchValue.trimmed().isEmpty())
        condition = branchRules(*listDataSet, branchValue);
    const QString userCodes = FSDM ? FSDM->UserBranchCodes : QString();
    if (!userCodes.trimmed().isEmpty())
        appendCondition(condition, branchRules(*listDataSet, userCodes));
    return condition;
}

void StdFormController::RefreshList()
{
    if (!listDataSet)
        return;
    // In record mode a pending record is not posted before the refresh.
    if (!openedInRecordMode())
        postListIfEditing();
    const QString user = userCondition();
    // The row limit applies only to an unfiltered list; any user condition lifts it.
    const QString top = user.trimmed().isEmpty() ? defaultTop : QString();
    try {
        // The branch fields are known only once the list has been open.
        for (int pass = 0; pass < 2; ++pass) {
            // On the first pass a closed list may have no fields yet, so the branch rule can
            // change once it is open; a second pass reopens with it. At most two passes are made.
            const QString branch = branchCondition();
            // Reopening only on a change leaves an unchanged open list as it is, while a closed
            // list is opened either way.
            const bool changed =
                user != listDataSet->eFilterUser || branch != listDataSet->eFilterSube || top != listDataSet->eTop;
            listDataSet->eFilterUser = user;
            listDataSet->eFilterSube = branch;
            listDataSet->eTop = top;
            if (changed && listDataSet->active())
                data::ReopenDataSet(*listDataSet);
            else if (!listDataSet->active())
                listDataSet->open();
            // Stops as soon as the open list yields the branch condition it was opened with.
            if (branchCondition() == listDataSet->eFilterSube)
                break;
        }
    } catch (const data::SilentAbort&) {
        throw;
    } catch (const std::exception& error) {
        // The failed SELECT is still the command text; the properties make it anew.
        listDataSet->close();
        // With eNotClrCT set, a command text given by hand is kept.
        if (!listDataSet->eNotClrCT)
            listDataSet->setCommandText(QString());
        // With raiseOpenErrors the original exception goes up after the cleanup. Otherwise it is
        // shown and AddMissingColumns is tried, whose own failure is only shown too.
        if (raiseOpenErrors)
            throw;
        ShowWarning(data::errorText(error));
        try {
            data::AddMissingColumns(*listDataSet);
        } catch (const std::exception& again) {
            ShowWarning(data::errorText(again));
        }
    }
    // Reapplied after every refresh so that the open fields carry the required flags.
    if (listDataSet->active())
        MarkRequiredFields(*listDataSet, settings.requiredFields);
    refreshRecordCounter();
}

void StdFormController::Insert()
{
    if (refused(mayInsert()))
        return;
    // On the record page with a pending record, the user confirms and it is saved first; a no
    // leaves everything unchanged.
    if (view_.currentPage() == FormPage::Record && !listBrowsing()) {
        if (!Confirm(QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?")))
            return;
        Save(SaveRequest::SaveAndNew);
    }
    if (!listDataSet->active())
        listDataSet->open();
    // A read-only list stops here, after it has been opened.
    if (listDataSet->readOnly()) {
        ShowInfo(QStringLiteral("Sadece Okuma Modu Aktif"));
        return;
    }
    listDataSet->insert();
    if (view_.hasRecordPage())
        view_.showPage(FormPage::Record);
    refreshRecordCounter();
}

void StdFormController::Edit()
{
    if (refused(rights.edit && allows(TDDSet::ukModify)))
        return;
    // An insert in progress counts as having a record; otherwise an empty list throws.
    if (listDataSet->state() != DataSetState::Insert && !listHasRows())
        raise(Translated(QStringLiteral("Kayıt Yok!")));
    if (listDataSet->readOnly())
        return;
    listDataSet->edit();
    if (view_.hasRecordPage())
        view_.showPage(FormPage::Record);
}

void StdFormController::View()
{
    if (!listHasRows())
        raise(Translated(QStringLiteral("Kayıt Yok!")));
    // Auto-edit is switched off so that viewing does not start an edit. A read-only list stays on
    // the current page.
    view_.setListAutoEdit(false);
    if (!listDataSet->readOnly() && view_.hasRecordPage())
        view_.showPage(FormPage::Record);
}

void StdFormController::checkRequiredFields()
{
    // Skipped while the form is not shown.
    if (!view_.isShown())
        return;
    const QString name = FirstEmptyRequiredField(*listDataSet, settings.requiredFields);
    if (name.isEmpty())
        return;
    const data::Field& field = listDataSet->fieldByName(name);
    // A form's own message builder, when set, replaces the standard text.
    if (requiredFieldMessage)
        raise(requiredFieldMessage(field));
    raise(field.displayLabel() + Translated(QStringLiteral(" Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz")));
}

void StdFormController::Save(SaveRequest request)
{
    // Editor contents reach the fields before the check and the post. A missing required field
    // throws before anything is posted.
    view_.commitEditors();
    if (editing(listDataSet))
        checkRequiredFields();
    if (editing(listDataSet))
        listDataSet->post();
    // A separate record dataset is posted and then closed, so the record page opens it afresh.
    if (recordDataSet && recordDataSet != listDataSet) {
        if (editing(recordDataSet))
            recordDataSet->post();
        recordDataSet->close();
    }
    if (afterSave)
        afterSave();
    // In record mode, or for save-and-new and navigation, the list record's first field becomes
    // the picked value. Only a plain save closes the form (with OK), and in list mode a plain save
    // returns to the list.
    if (openedInRecordMode() || request != SaveRequest::Action) {
        pickedValue() = firstFieldText(*listDataSet);
        // "Kaydet Yeni" goes on with a new record, navigation with the next one.
        if (request == SaveRequest::Action)
            view_.finish(kOkResult);
    } else {
        view_.showPage(FormPage::List);
    }
    refreshRecordCounter();
}

void StdFormController::SaveAndNew()
{
    // Missing insert rights stop the action before the pending record is saved.
    if (refused(mayInsert()))
        return;
    // Save runs only for a pending record; Insert then checks rights again and opens the new one.
    if (editing(listDataSet))
        Save(SaveRequest::SaveAndNew);
    Insert();
}

void StdFormController::Cancel()
{
    view_.commitEditors();
    // The question comes only for a modified record, and a no keeps the edit open.
    if (editing(listDataSet) && listDataSet->modified()
        && !ui().confirm(Translated(QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?"))))
        return;
    if (recordDataSet && recordDataSet != listDataSet) {
        if (editing(recordDataSet))
            recordDataSet->cancel();
        recordDataSet->close();
    }
    if (editing(listDataSet))
        listDataSet->cancel();
    // In record mode, cancelling closes the form with result 0.
    if (openedInRecordMode())
        view_.finish(0);
    else
        view_.showPage(FormPage::List);
    refreshRecordCounter();
}

void StdFormController::deleteSelected(const QList<int>& records)
{
    // Rows are deleted from the highest index down, so each delete leaves the indexes still to
    // come in place. Indexes are zero-based and RecNo is one-based: rows 0 and 2 delete RecNo 3,
    // then 1.
    QList<int> descending = records;
    std::sort(descending.begin(), descending.end(), std::greater<int>());
    for (int record : descending) {
        listDataSet->setRecNo(record + 1);
        listDataSet->deleteRecord();
    }
}

void StdFormController::Delete()
{
    if (refused(rights.remove && allows(TDDSet::ukDelete)))
        return;
    // No deleting on the detail page or on a read-only or empty list; these cases return without a
    // message.
    if (view_.currentPage() == FormPage::Detail || listDataSet->readOnly() || !listHasRows())
        return;
    QList<int> records = view_.selectedRecords();
    // Without a grid selection, the current record is the one deleted.
    if (records.isEmpty())
        records = {listDataSet->recNo() - 1};
    // A single selected row is made current before the question.
    if (records.size() == 1)
        listDataSet->setRecNo(records.first() + 1);
    const QString question = QString::number(records.size()) + QLatin1Char(' ')
        + Translated(QStringLiteral("Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    if (!ui().confirm(question))
        return;
    try {
        deleteSelected(records);
    } catch (const data::SilentAbort&) {
        refreshRecordCounter();
        throw;
    } catch (const std::exception& error) {
        refreshRecordCounter();
        // Only on SQL Server is the error read as a foreign key conflict, and a match is replaced
        // by the related-table message. Any other error is rethrown as it came, after the counter
        // is refreshed.
        const QString related = FSDM && FSDM->IsSqlServer ? ForeignKeyDeleteMessage(data::errorText(error)) : QString();
        if (!related.isEmpty())
            raise(related);
        throw;
    }
    refreshRecordCounter();
}

void InsertCopyOfCurrent(data::DataSet& dataSet)
{
    // Values are read before insert, because inserting moves to a new, empty record.
    std::vector<QVariant> values;
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        values.push_back(dataSet.field(i).value());
    dataSet.insert();
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        data::Field& field = dataSet.field(i);
        const QString upper = field.fieldName().toUpper();
        const bool integer = field.dataType() == db::FieldType::Integer || field.dataType() == db::FieldType::Smallint;
        // Skips non-data fields, null values and key-like fields: ID, any name containing OTOID,
        // auto-increment, or a first field whose name contains ID. Read-only fields are skipped
        // too, as are the integer DURUM and MUHFC fields in the KVR program; these fields keep
        // what insert gave them.
        if (field.kind() != data::FieldKind::Data || values[size_t(i)].isNull() || upper == QLatin1String("ID")
            || upper.contains(QLatin1String("OTOID")) || field.dataType() == db::FieldType::AutoInc
            || (i == 0 && upper.contains(QLatin1String("ID"))) || field.readOnly()
            || (ProgramName == QLatin1String("KVR") && integer
                && (upper == QLatin1String("DURUM") || upper == QLatin1String("MUHFC"))))
            continue;
        field.setValue(values[size_t(i)]);
    }
}

void StdFormController::Clone()
{
    if (refused(rights.clone && allows(TDDSet::ukInsert)))
        return;
    if (!listHasRows())
        raise(Translated(QStringLiteral("Kayıt Yok!")));
    InsertCopyOfCurrent(*listDataSet);
    if (view_.hasRecordPage())
        view_.showPage(FormPage::Record);
    refreshRecordCounter();
}

void StdFormController::Select()
{
    if (refused(rights.select))
        return;
    // Outside pick mode, Select only shows the record page.
    if (!picking) {
        if (view_.hasRecordPage())
            view_.showPage(FormPage::Record);
        return;
    }
    // An empty list picks an empty value, and the form still finishes with kPickedResult.
    pickedValue() = listHasRows() ? listDataSet->field(0).asString() : QString();
    view_.finish(kPickedResult);
}

void StdFormController::moveAndFollow(const std::function<void(data::DataSet&)>& move, bool reopenPageData)
{
    if (!listDataSet || !listDataSet->active())
        return;
    // A pending record is saved before moving; if Save throws, the move is not made.
    if (!listBrowsing())
        Save(SaveRequest::Navigation);
    move(*listDataSet);
    view_.focusCurrentRecord();
    // Only Next reopens the page's dataset and refills the detail caption, while First, Prior and
    // Last pass false.
    if (reopenPageData) {
        const FormPage page = view_.currentPage();
        if (page == FormPage::Record && recordDataSet && recordDataSet != listDataSet)
            data::ReopenDataSet(*recordDataSet);
        if (page == FormPage::Detail)
            reopenDetail();
        view_.setCaptionText(filledDetailCaption());
    }
    refreshRecordCounter();
}

void StdFormController::First() { moveAndFollow([](data::DataSet& d) { d.first(); }, false); }
void StdFormController::Prior() { moveAndFollow([](data::DataSet& d) { d.prior(); }, false); }
void StdFormController::Next() { moveAndFollow([](data::DataSet& d) { d.next(); }, true); }
void StdFormController::Last() { moveAndFollow([](data::DataSet& d) { d.last(); }, false); }

void StdFormController::reopenDetail()
{
    // The detail reopens when the form names a detail table or the detail is already open.
    if (detailDataSet && (!settings.detailTable.isEmpty() || detailDataSet->active()))
        data::ReopenDataSet(*detailDataSet);
}

void StdFormController::ShowDetail()
{
    if (view_.hasDetailPage())
        view_.showPage(FormPage::Detail);
}

void StdFormController::GoBack()
{
    // When opened as a detail, going back closes the form with OK.
    if (openMode == DetailMode)
        view_.finish(kOkResult);
    else
        view_.showPage(FormPage::List);
}

// mayInsert is false without a list, so the second test never sees a null list.
bool StdFormController::canInsert() const { return mayInsert() && listDataSet->active(); }

bool StdFormController::canEdit() const
{
    return rights.edit && listHasRows() && allows(TDDSet::ukModify) && !editing(listDataSet);
}

bool StdFormController::canDelete() const
{
    // Delete, select and clone need Browse; edit only needs no pending record.
    return rights.remove && listHasRows() && allows(TDDSet::ukDelete) && listDataSet->state() == DataSetState::Browse;
}

bool StdFormController::canSelect() const
{
    return rights.select && listHasRows() && listDataSet->state() == DataSetState::Browse;
}

bool StdFormController::canClone() const
{
    return rights.clone && listHasRows() && allows(TDDSet::ukInsert) && listDataSet->state() == DataSetState::Browse;
}

bool StdFormController::canSave() const { return editing(listDataSet); }

bool StdFormController::canShowDetail() const { return rights.detail && view_.hasDetailPage(); }

void StdFormController::pageChanged(FormPage page)
{
    // A separate record dataset stays open only while the record page shows.
    if (recordDataSet && recordDataSet != listDataSet) {
        if (page == FormPage::Record && !recordDataSet->active())
            recordDataSet->open();
        else if (page != FormPage::Record)
            recordDataSet->close();
    }
    if (page == FormPage::Detail)
        reopenDetail();
    view_.setCaptionText(captionFor(page));
}

QString StdFormController::captionFor(FormPage page) const
{
    switch (page) {
    case FormPage::List:
        // Each page falls back to the form caption when its own caption is empty.
        return listCaption.isEmpty() ? caption : listCaption;
    case FormPage::Record:
        return recordCaption.isEmpty() ? caption : recordCaption;
    case FormPage::Detail:
        return filledDetailCaption();
    }
    return caption;
}

QString StdFormController::filledDetailCaption() const
{
    return FillCaptionPlaceholders(detailCaption.isEmpty() ? caption : detailCaption, listDataSet);
}

QString StdFormController::recordCounterText() const
{
    if (!listDataSet || !listDataSet->active())
        return QStringLiteral("0 / 0");
    const int count = listDataSet->recordCount();
    // During an insert the new record counts, so 12 rows show "13 / 13".
    if (listDataSet->state() == DataSetState::Insert)
        return QStringLiteral("%1 / %1").arg(count + 1);
    return QStringLiteral("%1 / %2").arg(listDataSet->recNo()).arg(count);
}

void StdFormController::refreshRecordCounter()
{
    view_.setRecordCounter(recordCounterText());
    view_.setStateText(stateText(listDataSet ? listDataSet->state() : DataSetState::Inactive));
}

QString StdFormController::stateText(DataSetState state)
{
    // Browse shows no state text.
    switch (state) {
    case DataSetState::Inactive:
        return QStringLiteral("Aktif Değil");
    case DataSetState::Browse:
        return {};
    case DataSetState::Edit:
        return QStringLiteral("Düzelt");
    case DataSetState::Insert:
        return QStringLiteral("Yeni Kayıt");
    }
    return {};
}

QStringList StdFormController::tabCaptions() const
{
    QStringList captions;
    // A tab field with TABSQL takes captions from the query's first column; otherwise the TABS
    // lines are used. Either way "&0 HEPSI" comes first and numbering starts at 1, e.g. rows A and
    // B give "&1 A" and "&2 B".
    if (!settings.tabField.isEmpty() && !settings.tabSql.trimmed().isEmpty()) {
        std::unique_ptr<TDDSet> rows;
        captions.append(QStringLiteral("&0 HEPSI"));
        // When the query does not open, only the "&0 HEPSI" tab remains.
        if (OpenNewQuery(rows, settings.tabSql)) {
            int n = 1;
            for (rows->first(); !rows->eof(); rows->next())
                captions.append(QLatin1Char('&') + QString::number(n++) + QLatin1Char(' ') + rows->field(0).asString());
        }
    } else if (!settings.tabs.trimmed().isEmpty()) {
        captions.append(QStringLiteral("&0 HEPSI"));
        for (const QString& line : settings.tabs.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts))
            captions.append(line);
    }
    return captions;
}

QString StdFormController::tabCondition(const QString& tabCaption) const
{
    QString text = tabCaption;
    // The value starts after the first blank, which drops the "&n" prefix, and is then cut at "::
    // " or ": ". E.g. "&2 120:: Kasa" gives 120, compared unquoted.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        text = text.mid(blank + 1);
    for (const QString& cut : {QStringLiteral(":: "), QStringLiteral(": ")}) {
        const qsizetype at = text.indexOf(cut);
        if (at >= 0)
            text = text.left(at);
    }
    text = text.trimmed();
    const QString upper = text.toUpper();
    // A tab starting HEPS or ALL, or a form with no tab field, adds no condition.
    if (upper.startsWith(QLatin1String("HEPS")) || upper.startsWith(QLatin1String("ALL")) || settings.tabField.isEmpty())
        return {};
    // A TARIH tab field needs a readable date; otherwise it adds no condition.
    if (settings.tabField.compare(QLatin1String("TARIH"), Qt::CaseInsensitive) == 0) {
        const std::optional<QDate> date = readDate(text);
        return date ? settings.tabField + QLatin1Char('=') + DateSql(*date) : QString();
    }
    // A caption marked "::" compares unquoted; only a number may go in that way.
    if (tabCaption.contains(QLatin1String("::")) && isNumber(text))
        return settings.tabField + QLatin1Char('=') + text;
    // Every other value is quoted.
    return settings.tabField + QLatin1Char('=') + QuotedSql(text);
}

void StdFormController::tabChanged(const QString& tabCaption)
{
    tabFilterSql = tabCondition(tabCaption);
    // Every tab change refreshes the list at once.
    RefreshList();
}

void StdFormController::setDateRangeDefaults(int tag, const QDate& today)
{
    static const QStringList todayForms = {QStringLiteral("FKASA"), QStringLiteral("FBANKA"), QStringLiteral("FGELGID"),
                                           QStringLiteral("FCARI")};
    // Tag 1 and the four named forms start on today, whatever the tag; tag 2 gives the month and
    // tag 3 the year. Any other tag leaves both dates unset, which drops the date range.
    if (tag == 1 || todayForms.contains(formName.toUpper())) {
        firstDate = today;
        lastDate = today;
    } else if (tag == 2) {
        firstDate = MonthStart(today);
        lastDate = MonthEnd(today);
    } else if (tag == 3) {
        firstDate = YearStart(today);
        lastDate = YearEnd(today);
    } else {
        firstDate.reset();
        lastDate.reset();
    }
}

void StdFormController::setFirstDate(const QDate& date)
{
    firstDate = date;
    // A first date past the last one moves the last one along to it, while setLastDate sets its
    // date as given.
    if (lastDate && date.isValid() && *lastDate < date)
        lastDate = date;
}

void StdFormController::setLastDate(const QDate& date) { lastDate = date; }

EscapeEffect StdFormController::escapeEffect() const
{
    // While a record is pending, Escape does nothing.
    if (!listBrowsing())
        return EscapeEffect::Nothing;
    if (view_.currentPage() == FormPage::List)
        return EscapeEffect::CloseForm;
    // Off the list page, list and new-record modes go back to the list, and every other mode
    // closes the form.
    return openMode == ListMode || openMode == NewRecordMode ? EscapeEffect::BackToList : EscapeEffect::CloseForm;
}

bool StdFormController::closeQuery()
{
    // Only an edit on the record page asks before closing.
    if (view_.currentPage() == FormPage::Record && editing(listDataSet))
        return Confirm(QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"));
    return true;
}

void StdFormController::closeForm()
{
    // The script's close routine runs first, and runScript drops its errors.
    runScript(QStringLiteral("onFormBeforeClose"));
    if (editing(listDataSet)) {
        try {
            // A failed post is shown, and the record is then cancelled below so the close goes on.
            listDataSet->post();
        } catch (const std::exception& error) {
            ui().showMessage(data::errorText(error) + Translated(QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı.")));
        }
    }
    try {
        if (listDataSet) {
            if (editing(listDataSet))
                listDataSet->cancel();
            listDataSet->close();
        }
        // Cleared between the list and the detail close. An error in any close skips the steps
        // after it and is shown.
        SetStatusText(QString(), 0);
        if (detailDataSet) {
            if (editing(detailDataSet))
                detailDataSet->cancel();
            detailDataSet->close();
        }
    } catch (const std::exception& error) {
        ui().showMessage(data::errorText(error) + Translated(QStringLiteral(" : Table Kapatılamıyor")));
    }
}

QString StdFormController::sqlDisplayText() const
{
    const auto sqlOf = [](const data::DataSet& d) {
        // Uses the command text when set, else the SELECT a TDDSet builds from its properties; any
        // other dataset gives empty text.
        if (!d.commandText().isEmpty())
            return d.commandText();
        const auto* dd = qobject_cast<const TDDSet*>(&d);
        return dd ? dd->buildSelect() : QString();
    };
    QString text = listDataSet ? sqlOf(*listDataSet) : QString();
    if (detailDataSet)
        text += QLatin1Char('\n') + (detailDataSet->active() ? QStringLiteral("Detay : (Acık) ") : QStringLiteral("Detay : (Kapalı) "))
            + sqlOf(*detailDataSet);
    if (recordDataSet && recordDataSet != listDataSet)
        text += QLatin1Char('\n') + (recordDataSet->active() ? QStringLiteral("Record : (Acık) ") : QStringLiteral("Record : (Kapalı) "))
            + sqlOf(*recordDataSet);
    if (listDataSet && listDataSet->connection())
        text += QStringLiteral("\nDB: ") + listDataSet->connection()->defaultDatabaseName();
    return text;
}

void StdFormController::pasteFromClipboard(const QString& clipboardText)
{
    const QString code = GetParam(QStringLiteral("Genel"), QStringLiteral("Excelden Bilgi Aktarma Şifresi"), QString());
    // The question is asked even when no code is configured, and a cancel returns quietly; the
    // match must be exact.
    const std::optional<QString> typed =
        ui().askText(QStringLiteral("Vosku"), Translated(QStringLiteral("excelden bilgi aktarma şifresi")), QString(), true);
    // Without a code set up the import stays closed.
    if (!typed || code.isEmpty() || *typed != code)
        return;
    const bool headers = Confirm(QStringLiteral("İlk satırda kolon başlıkları var mı?"));
    pasteRows(clipboardText, headers);
}

int StdFormController::pasteRows(const QString& clipboardText, bool firstLineHeaders)
{
    // Lines are split on LF with a trailing CR removed, so CRLF text works; trailing empty lines
    // are dropped.
    QStringList lines = clipboardText.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return 0;
    // Columns come from the header line or, without one, from the view's visible columns in order.
    // Unknown names are skipped, and values beyond the last column are ignored.
    QStringList fields = firstLineHeaders ? lines.takeFirst().split(QLatin1Char('\t')) : view_.visibleColumnFields();
    if (!listDataSet->active())
        listDataSet->open();
    int appended = 0;
    for (const QString& line : lines) {
        const QStringList values = line.split(QLatin1Char('\t'));
        listDataSet->append();
        for (qsizetype i = 0; i < values.size() && i < fields.size(); ++i) {
            if (data::Field* field = listDataSet->findField(fields.at(i).trimmed()))
                field->setAsString(values.at(i).left(100));
        }
        // Each row is posted at once; a failing post stops the paste, with the earlier rows
        // already posted.
        listDataSet->post();
        ++appended;
    }
    refreshRecordCounter();
    return appended;
}

void StdFormController::runScript(const QString& routine)
{
    if (!script)
        return;
    try {
        script->run(routine);
    } catch (const std::exception& error) {
        // Errors are shown only for onFormBeforeShow; in every other routine they are dropped.
        if (routine == QLatin1String("onFormBeforeShow"))
            ui().showMessage(data::errorText(error));
    }
}

QString ForeignKeyDeleteMessage(const QString& errorText)
{
    // SQL Server 2000 words it one way, 2005 and later another, and the later
    // ones quote the table with double quotes and its schema.
    const QString text = withoutDriverTags(errorText);
    // Any error other than the two recognised wordings gives an empty text, which Delete takes as
    // no reference conflict.
    if (!text.startsWith(QLatin1String("DELETE statement conflicted with COLUMN REFERENCE constraint"))
        && !text.startsWith(QLatin1String("The DELETE statement conflicted with the REFERENCE constraint")))
        return {};
    // The table name sits between matching quotes, single or double; without a match the table
    // part stays empty.
    static const QRegularExpression tablePart(QStringLiteral(R"(, table (['"])([^'"]*)\1, column )"));
    const QRegularExpressionMatch match = tablePart.match(text);
    QString table = match.hasMatch() ? match.captured(2) : QString();
    // Everything up to the first dot is dropped, e.g. "dbo.CARI" gives "CARI". A name without a
    // dot stays whole, since indexOf gives -1.
    table = table.mid(table.indexOf(QLatin1Char('.')) + 1);
    return Translated(QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: "))
        + table;
}

} // namespace kb::forms
