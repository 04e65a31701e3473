/*
 * Builds the SMS dialog's window and hands its three buttons to an SmsSender that does the work.
 * Before a request the user boxes are copied into the sender's account, and scope guards copy the
 * sender's account and credit back into the boxes afterwards, also when the sender throws. Each
 * button runs inside guarded, so a UserError becomes an error box instead of leaving the slot. The
 * contacts given at construction supply the count and the visit callback of the bulk send.
 */
#include "sms/TFSendSMS.h"

#include "core/UserError.h"
#include "core/UserInterface.h"
#include "core/ProgramFolder.h"
#include "session/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace kb::sms {
namespace {

QLineEdit* box(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QGroupBox* group(QWidget* parent, const char* name, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// The label takes the editor's parent and becomes its buddy, so a mnemonic in the caption would
// move focus to the editor; captions go in column 0 and editors in column 1.
void labelled(QGridLayout& grid, int row, const QString& caption, QWidget* editor)
{
    auto* label = new QLabel(caption, editor->parentWidget());
    label->setBuddy(editor);
    grid.addWidget(label, row, 0);
    grid.addWidget(editor, row, 1);
}

} // namespace

TFSendSMS::TFSendSMS(SmsContacts contacts, QWidget* parent) : TFormML(parent), contacts_(std::move(contacts))
{
    setObjectName(QStringLiteral("FSendSMS"));
    setWindowTitle(QStringLiteral("Mobilus SMS"));
    build();
}

void TFSendSMS::build()
{
    auto* messageGroup = group(this, "GBMesaj", QStringLiteral("Mesajınız"));
    auto* messageLayout = new QVBoxLayout(messageGroup);
    memMsg = new QPlainTextEdit(messageGroup);
    memMsg->setObjectName(QStringLiteral("memMsg"));
    messageLayout->addWidget(memMsg);
    auto* messageButtons = new QHBoxLayout;
    btnVazgec = button(messageGroup, "btnVazgec", QStringLiteral("&Vazgeç"));
    btnMesajGonder = button(messageGroup, "btnMesajGonder", QStringLiteral("&Mesajı Gönder"));
    // Only the address book has contacts to send to.
    btnMesajGonder->setEnabled(contacts_.visit != nullptr);
    messageButtons->addStretch();
    messageButtons->addWidget(btnMesajGonder);
    messageButtons->addWidget(btnVazgec);
    messageLayout->addLayout(messageButtons);

    auto* creditGroup = group(this, "GBKredi", QStringLiteral("Kredi - Originator Bilgileri"));
    auto* creditLayout = new QGridLayout(creditGroup);
    txtCredit = box(creditGroup, "txtCredit");
    // The credit is never typed: showCredit fills it from the sender's last answer.
    txtCredit->setReadOnly(true);
    cmbOriginator = new QComboBox(creditGroup);
    cmbOriginator->setObjectName(QStringLiteral("cmbOriginator"));
    btnBilgi = button(creditGroup, "btnBilgi", QStringLiteral("Bilgileri İste"));
    labelled(*creditLayout, 0, QStringLiteral("Kredi"), txtCredit);
    labelled(*creditLayout, 1, QStringLiteral("Originator"), cmbOriginator);
    creditLayout->addWidget(btnBilgi, 2, 1);

    auto* userGroup = group(this, "GBKullanici", QStringLiteral("Kullanıcı Bilgileri"));
    auto* userLayout = new QGridLayout(userGroup);
    txtUser = box(userGroup, "txtUser");
    txtPw = box(userGroup, "txtPw");
    txtPw->setEchoMode(QLineEdit::Password);
    txtCompany = box(userGroup, "txtCompany");
    labelled(*userLayout, 0, QStringLiteral("Kullanıcı"), txtUser);
    labelled(*userLayout, 1, QStringLiteral("Şifre"), txtPw);
    labelled(*userLayout, 2, QStringLiteral("Şirket"), txtCompany);

    auto* numberGroup = group(this, "GBOzel", QStringLiteral("Özel Mesaj"));
    auto* numberLayout = new QGridLayout(numberGroup);
    txtGSMNu = box(numberGroup, "txtGSMNu");
    btnGonder = button(numberGroup, "btnGonder", QStringLiteral("Gönder"));
    labelled(*numberLayout, 0, QStringLiteral("GSM No"), txtGSMNu);
    numberLayout->addWidget(btnGonder, 0, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(creditGroup);
    right->addWidget(userGroup);
    right->addWidget(numberGroup);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    // Stretch factor 1 gives the message group whatever width the right column does not need.
    layout->addWidget(messageGroup, 1);
    layout->addLayout(right);
    resize(640, 360);

    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBilgi, &QPushButton::clicked, this, [this] { guarded([this] { requestInfo(); }); });
    connect(btnGonder, &QPushButton::clicked, this, [this] { guarded([this] { sendOne(); }); });
    connect(btnMesajGonder, &QPushButton::clicked, this, [this] { guarded([this] { sendToContacts(); }); });
}

// Only UserError is caught; any other exception leaves the slot as before.
void TFSendSMS::guarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const UserError& error) {
        ui().showError(error.text());
    }
}

// Called before each gateway request, so the sender uses what the boxes hold at that moment rather
// than an earlier account.
void TFSendSMS::takeAccount() { sender_.account = {txtUser->text(), txtCompany->text(), txtPw->text()}; }

void TFSendSMS::showAccount()
{
    txtUser->setText(sender_.account.user);
    txtCompany->setText(sender_.account.company);
    txtPw->setText(sender_.account.password);
}

void TFSendSMS::showCredit()
{
    txtCredit->setText(sender_.credit.credit);
    cmbOriginator->clear();
    cmbOriginator->addItems(sender_.credit.originators);
    // Selects the first originator, or none (-1) when the list is empty, as it is before any info
    // was received.
    cmbOriginator->setCurrentIndex(cmbOriginator->count() > 0 ? 0 : -1);
}

void TFSendSMS::requestInfo()
{
    takeAccount();
    // The boxes show what the gateway said, or nothing when it said no.
    const auto show = qScopeGuard([this] { showCredit(); });
    // The true/false result is not used: a coded reply reaches the user through the sender's
    // notify, and the guard refreshes the boxes both on return and while a UserError unwinds.
    sender_.requestInfo();
}

void TFSendSMS::sendOne()
{
    takeAccount();
    // The outcome and the reply are dropped; refusals and coded replies are shown by the sender's
    // notify.
    sender_.send(memMsg->toPlainText(), txtGSMNu->text());
}

void TFSendSMS::sendToContacts()
{
    const QString message = memMsg->toPlainText();
    // A message of only spaces or line breaks counts as empty.
    if (message.trimmed().isEmpty()) {
        sender_.notify(QStringLiteral("Lütfen mesajınızı giriniz"));
        return;
    }
    // Declining the confirmation leaves the dialog open with nothing sent.
    if (!Confirm(QStringLiteral("Mesaj Seçili Tüm Kişilere Gönderilecektir")))
        return;
    // The sender loads the parameter account and may ask for a password, so the boxes show that
    // account and the credit afterwards, also when a UserError ends the round.
    const auto show = qScopeGuard([this] {
        showAccount();
        showCredit();
    });
    const std::optional<int> sent = sender_.sendToContacts(message, contacts_.count, [this](int i) {
        // Each visited number is also written into the GSM box, so the window shows the number
        // being sent to.
        const QString number = contacts_.visit(i);
        txtGSMNu->setText(number);
        return number;
    });
    // nullopt means nothing was tried (for example a cancelled password) and the dialog stays
    // open; any count, even 0, opens the action log and closes the dialog.
    if (!sent)
        return;
    ui().openWithAssociatedProgram(programFolder() + QStringLiteral("Actions/") + sender_.logFileName);
    accept();
}

} // namespace kb::sms
