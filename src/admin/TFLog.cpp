/*
 * Shows the log view's rows, highest log number first, in a grid that cannot edit them, with a
 * read-only record page for each row. The constructor points the list at the main database when a
 * session exists, then sets the columns, builds the page and adds two menu items, and calls
 * FormCreate last. Both actions read the current row through current. restoreDeletedRecord hands
 * the row's operation, table and content to RestoreDeletedRecord. sendSqlToReportDesign sends the
 * content of SQL rows to the report designer after an operation password is given.
 */
#include "admin/TFLog.h"

#include "admin/DeletedRecordRestore.h"
#include "admin/EditorMenu.h"
#include "admin/RecordPage.h"
#include "data/Logs.h"
#include "data/TDDSet.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "forms/FormHooks.h"
#include "grid/GridTableView.h"
#include "session/TFSDM.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kb::admin {

TFLog::TFLog(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FLog"));
    setWindowTitle(QStringLiteral("Log Listesi"));
    data::TDDSet& list = listDataSet();
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = LogListViewName;
    list.eOrder = QStringLiteral("LOGID DESC");
    // The log is a record of what happened: nothing here changes it.
    list.eAllowedUpdateKinds = {};
    listView().setEditingEnabled(false);
    listView().setColumns({{QStringLiteral("LOGID"), QStringLiteral("Log No"), 60},
                           {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 80},
                           {QStringLiteral("SAAT"), QStringLiteral("Saat"), 60},
                           {QStringLiteral("KULLANICI"), QStringLiteral("Kullanıcı"), 110},
                           {QStringLiteral("ISLEM"), QStringLiteral("İşlem"), 60},
                           {QStringLiteral("TABLOADI"), QStringLiteral("Table"), 100},
                           {QStringLiteral("ICERIK1"), QStringLiteral("İçerik"), 220},
                           {QStringLiteral("KAYITNO"), QStringLiteral("Kayıt No"), 70},
                           {QStringLiteral("DEGISIKLIK"), QStringLiteral("Değişiklik"), 200}});
    buildRecordPage();
    // Rows cannot be changed here: a double click shows the row's page instead.
    connect(&listView(), &grid::GridTableView::recordDoubleClicked, this, [this] { runGuarded([this] { controller().View(); }); });
    QMenu* menu = AddEditorMenu(*this);
    AddEditorItem(*menu, "mnuGeriAl", QStringLiteral("Silinen Kayıdı Geri Al"), [this] { restoreDeletedRecord(); });
    AddEditorItem(*menu, "mnuSqlRapor", QStringLiteral("SQL Rapor Tasarıma Gönder"), [this] { sendSqlToReportDesign(); });
    FormCreate();
}

void TFLog::buildRecordPage()
{
    RecordPage page(recordPanel(), dsDBG);
    const std::pair<const char*, const char*> fields[] = {
        {"TARIH", "Tarih"}, {"SAAT", "Saat"}, {"TABLOADI", "Dosya"}, {"KULLANICI", "Kullanıcı"}, {"DEGISIKLIK", "Değişiklik"}};
    // Each text field is added and then made read only, so the page can show a log row but never
    // edit it.
    for (const auto& [name, label] : fields)
        page.addText(QString::fromLatin1(name), QString::fromUtf8(label))->setReadOnly(true);
    // ICERIK1 gets a multi-line editor bound by hand to the same source, since it can hold long
    // contents such as logged SQL.
    auto* content = new QPlainTextEdit(page.editors());
    content->setObjectName(QStringLiteral("edtICERIK1"));
    content->setMinimumHeight(220);
    data::bindField(content, dsDBG, QStringLiteral("ICERIK1"));
    content->setReadOnly(true);
    page.addRow(QStringLiteral("İçerik"), content);
    // The page button runs the same restore as the menu item, wrapped in runGuarded.
    btnGeriAl = new QPushButton(QStringLiteral("Silinen Kayıdı Geri Al"), page.editors());
    btnGeriAl->setObjectName(QStringLiteral("btnGeriAl"));
    connect(btnGeriAl, &QPushButton::clicked, this, [this] { runGuarded([this] { restoreDeletedRecord(); }); });
    page.addRow(btnGeriAl);
}

QString TFLog::current(const char* field) const
{
    // Returns the current row's field as a string, or an empty string when the set is closed or
    // has no rows.
    const data::TDDSet& list = *tDBG;
    if (!list.active() || list.isEmpty())
        return {};
    return list.fieldByName(QString::fromLatin1(field)).asString();
}

void TFLog::restoreDeletedRecord()
{
    if (!tDBG->active() || tDBG->isEmpty())
        return;
    RestoreDeletedRecord(current("ISLEM"), current("TABLOADI"), current("ICERIK1"));
}

void TFLog::sendSqlToReportDesign()
{
    // Only rows whose trimmed operation is exactly SQL are sent; any other row is ignored without
    // a message.
    if (current("ISLEM").trimmed() != QLatin1String("SQL"))
        return;
    // The designer is entered only after the operation password is given; a refusal stops here.
    if (!forms::formRightsHook().askOperationPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
        return;
    // Every double quote in the logged text becomes a single quote before it reaches the designer,
    // so "A" arrives as 'A'.
    forms::formExportHook().designReport(current("ICERIK1").replace(QLatin1Char('"'), QLatin1Char('\'')));
}

} // namespace kb::admin
