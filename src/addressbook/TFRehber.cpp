/*
 * Implements the address book form: a list of REHBER rows ordered by name, a record page of bound
 * editors, and menus for these actions. They print labels or envelopes, send SMS or mail to the
 * chosen rows, import customer cards and edit the group pick list. The constructor wires the list
 * data set, columns, record page and menus, then calls FormCreate. The group and gender boxes are
 * refilled from their list files on every show and whenever the window becomes active again,
 * keeping the record's current text.
 */
#include "addressbook/TFRehber.h"

#include "addressbook/AddressBookFiles.h"
#include "admin/EditorMenu.h"
#include "admin/RecordPage.h"
#include "banded/FastReportRuns.h"
#include "core/UserInterface.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "grid/GridTableView.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"
#include "sms/TFSendSMS.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace kb::addressbook {

TFRehber::TFRehber(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FRehber"));
    setWindowTitle(QStringLiteral("Rehber"));
    data::TDDSet& list = listDataSet();
    // The connection is set only when the data module exists, so the form can still be constructed
    // without one.
    if (FSDM)
        list.setConnection(&FSDM->DB);
    list.eTableName = QStringLiteral("REHBER");
    list.eOrder = QStringLiteral("ADISOYADI");
    // Each entry pairs a REHBER field with its column caption and a number.
    listView().setColumns({{QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"), 170},
                           {QStringLiteral("FIRMA"), QStringLiteral("Firma"), 150},
                           {QStringLiteral("GOREVI"), QStringLiteral("Görevi"), 100},
                           {QStringLiteral("CEPTEL"), QStringLiteral("Cep Tel"), 100},
                           {QStringLiteral("ISTEL"), QStringLiteral("İş Tel"), 100},
                           {QStringLiteral("EMAIL"), QStringLiteral("E-Mail"), 170},
                           {QStringLiteral("GRUBU"), QStringLiteral("Grubu"), 90},
                           {QStringLiteral("ISADRES3"), QStringLiteral("İş Adresi 3"), 110}});
    // The record page must be built before any show, because showEvent calls readPickLists, which
    // dereferences cbGRUBU and cbCINSIYETI.
    buildRecordPage();
    buildMenus();
    FormCreate();
}

void TFRehber::buildMenus()
{
    // Adds an entry that calls a member handler and also adds the action to the window itself.
    // With Qt::WindowShortcut, the key then works anywhere in this window, even while the menu is
    // closed.
    const auto item = [this](QMenu& menu, const char* name, const QString& caption, const QKeySequence& key,
                             void (TFRehber::*handler)()) {
        QAction* entry = admin::AddEditorItem(menu, name, caption, [this, handler] { (this->*handler)(); });
        entry->setShortcut(key);
        entry->setShortcutContext(Qt::WindowShortcut);
        QWidget::addAction(entry);
        return entry;
    };
    mnuAdresYazdir = StdMenu->addMenu(QStringLiteral("&1 Adres Yazdır"));
    mnuAdresYazdir->setObjectName(QStringLiteral("mnuAdresYazdir"));
    // The print entries get an empty key sequence, so they are reached only through the menu.
    item(*mnuAdresYazdir, "mnuEtiket", QStringLiteral("Etiket Bas"), {}, &TFRehber::printLabels);
    item(*mnuAdresYazdir, "mnuKZarf", QStringLiteral("Küçük Zarf Bas"), {}, &TFRehber::printSmallEnvelopes);
    item(*mnuAdresYazdir, "mnuBZarf", QStringLiteral("Büyük Zarf Bas"), {}, &TFRehber::printLargeEnvelopes);
    QMenu* actions = admin::AddEditorMenu(*this);
    mnuSMS = item(*actions, "mnuSMS", QStringLiteral("F2 SMS Gönder"), Qt::Key_F2, &TFRehber::sendSms);
    // mnuCariEkle is kept so that showEvent can hide it for the hotel program.
    mnuCariEkle = item(*actions, "mnuCariEkle", QStringLiteral("F3 Cari Kartları Ekle"), Qt::Key_F3, &TFRehber::importCustomerCards);
    mnuEMail = item(*actions, "mnuEMail", QStringLiteral("F4 EMail At"), Qt::Key_F4, &TFRehber::sendEmail);
}

void TFRehber::buildRecordPage()
{
    admin::RecordPage page(recordPanel(), dsDBG);
    page.addText(QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı"));
    // The gender choice starts with no items. readPickLists fills it from Cins.txt when the form
    // shows.
    cbCINSIYETI = page.addChoice(QStringLiteral("CINSIYETI"), QStringLiteral("Cinsiyeti"), {}, true);
    const std::pair<const char*, const char*> firstFields[] = {
        {"GOREVI", "Görevi"},   {"FIRMA", "Firma"},        {"ISADRES", "İş Adresi"},  {"ISADRES2", "İş Adresi 2"},
        {"ISADRES3", "İş Adresi 3"}, {"ISPKODU", "İş Posta Kodu"}, {"ISTEL", "İş Tel"}, {"ISTEL2", "İş Tel 2"},
        {"ISTEL3", "İş Tel 3"}, {"ISFAXNO", "İş Fax"},     {"CEPTEL", "Cep Tel"},     {"ARACTEL", "Araç Tel"},
        {"EMAIL", "E-Mail"},    {"WEB", "Web"},            {"VD", "Vergi Dairesi"},   {"VDNO", "Vergi No"},
        {"EVADRES", "Ev Adresi"}, {"EVADRES2", "Ev Adresi 2"}, {"EVADRES3", "Ev Adresi 3"}, {"EVPKODU", "Ev Posta Kodu"},
        {"EVTEL", "Ev Tel"},    {"EVFAX", "Ev Fax"},       {"BABAADI", "Baba Adı"},   {"DTARIHI", "Doğum Tarihi"},
        {"DYERI", "Doğum Yeri"}};
    // The labels are UTF-8 literals and are decoded as such. The field names are plain ASCII.
    for (const auto& [field, label] : firstFields)
        page.addText(QString::fromLatin1(field), QString::fromUtf8(label));

    auto* groupRow = new QWidget(page.editors());
    auto* groupLayout = new QHBoxLayout(groupRow);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    cbGRUBU = new QComboBox(groupRow);
    cbGRUBU->setObjectName(QStringLiteral("cbGRUBU"));
    // The box is editable, so a group that is not in the list can still be typed and stored in
    // GRUBU.
    cbGRUBU->setEditable(true);
    cbGRUBU->setMinimumContentsLength(16);
    data::bindField(cbGRUBU, dsDBG, QStringLiteral("GRUBU"));
    btnGrupDuzenle = new QPushButton(QStringLiteral("..."), groupRow);
    btnGrupDuzenle->setObjectName(QStringLiteral("btnGrupDuzenle"));
    btnGrupDuzenle->setMaximumWidth(30);
    // The button opens the group list file for editing. New items come back through editGroupList
    // and again when the window is reactivated.
    connect(btnGrupDuzenle, &QPushButton::clicked, this, [this] { runGuarded([this] { editGroupList(); }); });
    groupLayout->addWidget(cbGRUBU);
    groupLayout->addWidget(btnGrupDuzenle);
    groupLayout->addStretch();
    page.addRow(QStringLiteral("Grubu"), groupRow);
    // The correspondence choice offers exactly these three values.
    page.addChoice(QStringLiteral("YAZISMA"), QStringLiteral("Yazışma"),
                   {QStringLiteral("EV"), QStringLiteral("IS"), QStringLiteral("EMAIL")}, true);
    page.addText(QStringLiteral("NOT"), QStringLiteral("Not"));
    auto* notes = new QPlainTextEdit(page.editors());
    notes->setObjectName(QStringLiteral("edtNOTLAR"));
    notes->setMaximumHeight(90);
    data::bindField(notes, dsDBG, QStringLiteral("NOTLAR"));
    page.addRow(QStringLiteral("Notlar"), notes);
    page.addText(QStringLiteral("OzelKod1"), QStringLiteral("Özel Kod 1"));
    page.addText(QStringLiteral("OzelKod2"), QStringLiteral("Özel Kod 2"));
}

void TFRehber::showEvent(QShowEvent* event)
{
    // The customer cards belong to the accounting program, not to the hotel's.
    mnuCariEkle->setVisible(ProgramKind != 1);
    // Rereads the lists on every show, so edits made to the files while the form was hidden
    // appear.
    readPickLists();
    TFStdDev::showEvent(event);
}

void TFRehber::changeEvent(QEvent* event)
{
    // Back from the text editor of the group list: its items as saved.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && cbGRUBU)
        readPickLists();
    TFStdDev::changeEvent(event);
}

void TFRehber::readPickLists()
{
    // The blocker keeps clear and addItems from emitting change signals while the items are
    // swapped.
    const auto refill = [](QComboBox& choice, const QStringList& items) {
        // The record's value stays as it is: only the offered items change.
        const QSignalBlocker quiet(&choice);
        const QString kept = choice.currentText();
        choice.clear();
        choice.addItems(items);
        // An editable box gets the kept text back even when it is no longer among the items. A
        // non-editable one selects it only if a matching item exists.
        choice.setCurrentText(kept);
    };
    refill(*cbGRUBU, ReadPickList(GroupListFile, DesignedGroups()));
    refill(*cbCINSIYETI, ReadPickList(GenderListFile, DesignedGenders()));
}

QString TFRehber::currentText(const char* field) const
{
    return tDBG->fieldByName(QString::fromLatin1(field)).asString();
}

QList<int> TFRehber::chosenRecords() const
{
    // With no selection, the current row is used. recNo counts from one while the selection
    // indices count from zero, so current row 3 gives [2]. A closed or empty data set gives an
    // empty list.
    QList<int> records = selectedRecords();
    if (records.isEmpty() && tDBG->active() && !tDBG->isEmpty())
        records << tDBG->recNo() - 1;
    return records;
}

void TFRehber::printAddresses(const QString& question, const QString& design)
{
    if (!Confirm(question))
        return;
    // The delivered design is supplied only when FR3 has none. The report then runs over tDBG as
    // its only data set.
    ProvideDeliveredDesign(design);
    banded::RunFastReportSet(design, {tDBG, nullptr, nullptr, nullptr, nullptr, nullptr}, false);
}

void TFRehber::printLabels()
{
    printAddresses(QStringLiteral("Listedeki Kayıtlara Etiket Basılacaktır ; Onaylar mısınız ?"), LabelDesign);
}

void TFRehber::printSmallEnvelopes()
{
    printAddresses(QStringLiteral("Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?"), SmallEnvelopeDesign);
}

void TFRehber::printLargeEnvelopes()
{
    printAddresses(QStringLiteral("Listedeki Kayıtlara Büyük Zarf Basılacaktır ; Onaylar mısınız ?"), LargeEnvelopeDesign);
}

void TFRehber::sendSms()
{
    const QList<int> records = chosenRecords();
    // The question shows how many rows are chosen, and only a true answer goes on.
    if (!AskYesNoCancel(QString::number(records.size())
                        + Translated(QStringLiteral(" Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "))))
        return;
    sms::SmsContacts contacts;
    contacts.count = int(records.size());
    // The dialog pulls numbers one by one. visit moves tDBG to the i-th chosen row, adding one
    // back for recNo, and returns its trimmed CEPTEL, so the current row changes while sending.
    contacts.visit = [this, records](int i) {
        tDBG->setRecNo(records.at(i) + 1);
        return currentText("CEPTEL").trimmed();
    };
    sms::TFSendSMS dialog(contacts, this);
    dialog.exec();
}

void TFRehber::importCustomerCards()
{
    if (!Confirm(QStringLiteral("Rehberde Olmayan Cari Kartlar Eklenecektir; Emin misiniz ?")))
        return;
    // The list is closed before the insert runs and refreshed afterwards, so the imported cards
    // show up.
    tDBG->close();
    RunSqlWide(ImportCustomerCardsSql());
    RefreshList();
}

void TFRehber::sendEmail()
{
    const QList<int> records = chosenRecords();
    QStringList addresses;
    // Addresses are collected in the reverse of chosenRecords' order.
    for (auto record = records.crbegin(); record != records.crend(); ++record)
        addresses << tDBG->valueAt(*record, tDBG->fieldByName(QStringLiteral("EMAIL"))).toString();
    // MailtoAddress drops blank addresses. With none left, the link is just "mailto:".
    ui().openWithAssociatedProgram(MailtoAddress(addresses));
}

void TFRehber::editGroupList()
{
    // A missing file is first written with the designed groups, so the editor opens with content.
    // If writing fails, no editor is started.
    if (!EnsurePickListFile(GroupListFile, DesignedGroups())) {
        ShowError(PickListPath(GroupListFile) + QStringLiteral(": cannot be written"));
        return;
    }
    ui().openWithAssociatedProgram(PickListPath(GroupListFile));
    // Rereads at once. Changes saved later in the editor arrive through changeEvent when this
    // window becomes active again.
    readPickLists();
}

} // namespace kb::addressbook
