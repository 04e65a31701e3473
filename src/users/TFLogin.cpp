/*
 * The login dialog builds its code, password and language controls by hand, with Turkish or
 * English captions taken once from the system locale, and leaves every decision to its
 * LoginService member service_. Each show that the program itself makes centres the dialog, takes
 * the previous user from service_.start() and refills the language list from service_.languages().
 * Leaving the code edit selects that user's language. OK passes the typed fields to
 * service_.login(), then moves the focus, shows the error, or accepts and calls service_.finish().
 * A key filter on the five controls turns Enter into OK or Cancel, and done() ends the program
 * when service_.close() asks for it.
 */
#include "users/TFLogin.h"

#include "core/UserInterface.h"
#include "i18n/TurkishLocale.h"
#include "session/TFSDM.h"
#include "users/FormOpening.h"
#include "users/TFSifreD.h"
#include "users/UpperCaseInput.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTime>

namespace kb::users {
namespace {

// Sets the object name from a Latin-1 literal and hands back the same pointer, so a control can be
// created, named and stored in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Keys that still reach the edits: characters and the key that erases them.
bool reachesControls(const QKeyEvent& key)
{
    // Backspace, Tab and Shift+Tab carry no printable text but must still pass, or the person
    // could neither erase nor move between the fields.
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        return true;
    const QString text = key.text();
    // A key passes when its first character is printable and neither Ctrl nor Alt is held: Shift+A
    // gives "A" and passes, while Ctrl+V is stopped, and so are arrow keys, which give empty text.
    return !text.isEmpty() && text.at(0).isPrint() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

TFLogin::TFLogin(QWidget* parent) : TFormML(parent)
{
    // Asks for a title bar with no close or other system buttons, so the dialog is left through
    // its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The language is chosen in this dialog: its captions follow the system's.
    setTranslatedWhenShown(false);
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Vosku Login"));
    const bool turkish = IsTurkishLocale();
    lblKodu = named(new QLabel(turkish ? QStringLiteral("Kodu") : QStringLiteral("Code")), "lblKodu");
    lblPwd = named(new QLabel(turkish ? QStringLiteral("Şifre") : QStringLiteral("Password")), "lblPwd");
    lblDil = named(new QLabel(turkish ? QStringLiteral("Dil") : QStringLiteral("Language")), "lblDil");
    EUserKodu = named(new QLineEdit, "EUserKodu");
    ESifre = named(new QLineEdit, "ESifre");
    // Code and password are both turned to upper case as they are typed; the language list is left
    // as it is.
    ESifre->setEchoMode(QLineEdit::Password);
    forceUpperCase(EUserKodu);
    forceUpperCase(ESifre);
    DBLLang = named(new QComboBox, "DBLLang");
    BtnOk = named(new QPushButton(turkish ? QStringLiteral("&Tamam") : QStringLiteral("&Ok")), "BtnOk");
    BtnOk->setDefault(true);
    btnCancel = named(new QPushButton(turkish ? QStringLiteral("&Vazgeç") : QStringLiteral("&Cancel")), "btnCancel");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->addWidget(lblKodu, 0, 0);
    grid->addWidget(EUserKodu, 0, 1);
    grid->addWidget(lblPwd, 1, 0);
    grid->addWidget(ESifre, 1, 1);
    grid->addWidget(lblDil, 2, 0);
    grid->addWidget(DBLLang, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 200);
    // The fixed size is worked out with the second column at least 200 pixels wide and the
    // language row still present; hiding that row later keeps this size.
    setFixedSize(sizeHint());

    connect(BtnOk, &QPushButton::clicked, this, &TFLogin::BtnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFLogin::btnCancelClick);
    connect(EUserKodu, &QLineEdit::editingFinished, this, &TFLogin::EUserKoduExit);
    // Every change of the current item, whether by the person or by code, hands the service the
    // item's data; that is empty for the blank first item.
    connect(DBLLang, &QComboBox::currentIndexChanged, this, [this] { service_.languageChanged(chosenLanguage()); });
    // The filter sits on each control, so it sees a key before the control handles it.
    for (QWidget* control : std::initializer_list<QWidget*>{EUserKodu, ESifre, DBLLang, BtnOk, btnCancel})
        control->installEventFilter(this);
    // When the service asks for a password change, TFSifreD opens modally through ShowFormModal,
    // with a factory that creates it.
    service_.changePassword = [] {
        ShowFormModal({QStringLiteral("TFSifreD"), [] { return new TFSifreD; }}, 0);
    };
}

TFLogin::~TFLogin()
{
    // ~QWidget deletes the controls after this dialog's own part is gone; the
    // focused one loses the focus then, and its signals and events must not
    // reach this dialog any more.
    for (QWidget* control : std::initializer_list<QWidget*>{EUserKodu, ESifre, DBLLang, BtnOk, btnCancel}) {
        // disconnect(this) also drops the language lambda, because this dialog is that
        // connection's context object.
        control->disconnect(this);
        control->removeEventFilter(this);
    }
}

void TFLogin::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    // Shows coming from the window system, such as a restore, skip the set-up below, so the typed
    // fields are not reset.
    if (event->spontaneous())
        return;
    // The dialog is centred on the primary screen's whole geometry; when there is no screen its
    // position is left alone.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // An empty previous user keeps whatever the code edit already holds.
    const QString previousUser = service_.start();
    if (!previousUser.isEmpty())
        EUserKodu->setText(previousUser);
    EUserKodu->setFocus();
    // The password is cleared on every show, even when the code is kept.
    ESifre->clear();
    const bool listShown = service_.languageListShown();
    lblDil->setVisible(listShown);
    DBLLang->setVisible(listShown);
    // The list is refilled on each show, after start() has run.
    fillLanguages();
}

void TFLogin::fillLanguages()
{
    // With signals blocked, clearing and adding items do not reach languageChanged through
    // currentIndexChanged.
    const QSignalBlocker quiet(DBLLang);
    DBLLang->clear();
    // Item 0 is blank with empty data and stands for "no language"; it also stays when the
    // language set is not open.
    DBLLang->addItem(QString(), QString());
    data::TDDSet& languages = service_.languages();
    if (!languages.active())
        return;
    // There is one item per row, showing LANGNAME and carrying the trimmed LANGCODE that findData
    // and chosenLanguage() compare with; a stored "TR   " is matched as "TR".
    for (languages.first(); !languages.eof(); languages.next())
        DBLLang->addItem(languages.fieldByName(QStringLiteral("LANGNAME")).asString(),
                         languages.fieldByName(QStringLiteral("LANGCODE")).asString().trimmed());
}

// With the blank item selected, or with no current item at all, this gives an empty string.
QString TFLogin::chosenLanguage() const { return DBLLang->currentData().toString(); }

void TFLogin::EUserKoduExit()
{
    // The stored language of the typed code, trimmed the same way as the list's data.
    const QString language = service_.languageOf(EUserKodu->text()).trimmed();
    int index = DBLLang->findData(language);
    if (index < 0) {
        // A code the list does not name is still the user's language.
        DBLLang->addItem(language, language);
        // If "DE" is not in the list, it is appended with "DE" as both text and data, and that new
        // last item is selected.
        index = DBLLang->count() - 1;
    }
    DBLLang->setCurrentIndex(language.isEmpty() ? 0 : index);
    // setCurrentIndex reports only an actual change, so this call makes the service hear the
    // language even when the same item stays selected; after a change the service hears it twice.
    service_.languageChanged(chosenLanguage());
}

// Enter presses the default button, OK (on Cancel it cancels): in the code
// field OK only moves on to the password, anywhere else it logs in, so the
// whole login is typed. Other editing and navigation keys stop at the dialog.
bool TFLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return TFormML::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Both Return and the keypad's Enter count.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (watched == btnCancel)
            btnCancel->click();
        else
            BtnOk->click();
        // The key is consumed, so the edit never sees Enter and the click is not repeated by the
        // button itself.
        return true;
    }
    // Returning true swallows the key: Home or Ctrl+C stops here, while "a" or Backspace reaches
    // the edit.
    return !reachesControls(*key);
}

void TFLogin::BtnOkClick()
{
    // Focus is read at the moment of the click: a mouse click on OK first takes the focus to the
    // button, so it logs in, while Enter in the code edit leaves the focus in the edit.
    const LoginAttempt attempt =
        service_.login(EUserKodu->text(), ESifre->text(), chosenLanguage(), focusWidget() == EUserKodu);
    if (attempt.outcome == LoginAttempt::Outcome::MovedToPassword) {
        ESifre->setFocus();
        return;
    }
    if (!attempt.loggedIn()) {
        // The focus goes to the field the attempt names; the password is selected so that typing
        // replaces it, and only then is the error shown.
        if (attempt.focus == LoginField::Password) {
            ESifre->setFocus();
            ESifre->selectAll();
        } else {
            EUserKodu->setFocus();
        }
        ui().showError(attempt.error);
        return;
    }
    markMainWindow();
    // The password is read before accept(), because accept() runs done(), where service_.close()
    // is consulted before finish() receives it.
    const QString typedPassword = ESifre->text();
    accept();
    service_.finish(typedPassword);
}

void TFLogin::markMainWindow()
{
    // Every top-level window named FMain gets the labels, and a label it lacks is simply skipped.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() != QLatin1String("FMain"))
            continue;
        if (auto* user = window->findChild<QLabel*>(QStringLiteral("LBLGirisKullanici")))
            user->setText(QStringLiteral("Kullanıcı : ") + FSDM->UserCode);
        if (auto* time = window->findChild<QLabel*>(QStringLiteral("LBLLoginSaati")))
            time->setText(QStringLiteral("Login Saati : ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    }
}

void TFLogin::btnCancelClick()
{
    // When the service refuses to cancel, the dialog stays open.
    if (service_.cancel())
        reject();
}

void TFLogin::done(int result)
{
    // This runs for accept and reject alike: the dialog closes first, and only then may the
    // service end the program.
    TFormML::done(result);
    if (service_.close())
        TerminateApplication();
}

} // namespace kb::users
