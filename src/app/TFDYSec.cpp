/*
 * A dialog for choosing and creating the program's default database: an Access file from the DB
 * folder, a database on a server, or the embedded engine, which is stored as a server with a
 * reserved name. showEvent fills the fields from FSDM and Database.Ini and, for a server, lists
 * the databases through the dialog's own connection DBC. select checks the choice, asks for
 * confirmation, writes Database.Ini and reopens FSDM->DB through finishDatabaseChange.
 * createDatabase writes the server settings temporarily and rolls Database.Ini back unless the new
 * database became the default.
 */
#include "app/TFDYSec.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/ParamCache.h"
#include "db/ConnectionString.h"
#include "platform/Locale.h"
#include "session/DatabaseSettings.h"
#include "session/TFSDM.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kb {
namespace {

const QString kServerParams = QStringLiteral("SQL Server Params");

// The database kinds as Database.Ini keeps them: Jet "0", a server "1"; the
// embedded engine is a server with the reserved name.
QString storedDatabaseType(int type) { return type == TFDYSec::Jet ? QStringLiteral("0") : QStringLiteral("1"); }

// Database.Ini as it was, to be put back whole.
class SettingsFileCopy {
public:
    // A file that cannot be opened for reading counts as absent, so restore then deletes it.
    SettingsFileCopy() : path_(programFolder() + QStringLiteral("Database.Ini"))
    {
        QFile file(path_);
        existed_ = file.open(QIODevice::ReadOnly);
        if (existed_)
            bytes_ = file.readAll();
    }
    // Deletes a file that did not exist before, and otherwise rewrites it whole, reporting a
    // failed open or a short write.
    void restore() const
    {
        if (!existed_) {
            QFile::remove(path_);
            return;
        }
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes_) != bytes_.size())
            ui().showError(path_ + QStringLiteral(": ") + file.errorString());
    }

private:
    QString path_;
    QByteArray bytes_;
    bool existed_ = false;
};

} // namespace

// The language is fixed from the system's when the dialog is built; the controls start in English,
// and applyLanguage relabels them afterwards.
TFDYSec::TFDYSec(QWidget* parent) : QDialog(parent), turkish_(platform::systemLanguageIsTurkish())
{
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Operations"));
    DBC.setObjectName(QStringLiteral("DBC"));
    buildControls();
    applyLanguage();
}

TFDYSec::~TFDYSec() = default;

// Both texts are UTF-8, and the one matching the dialog's language is returned.
QString TFDYSec::text(const char* turkish, const char* english) const
{
    return QString::fromUtf8(turkish_ ? turkish : english);
}

void TFDYSec::buildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* typeBox = new QGroupBox(QStringLiteral("Database Type"), this);
    typeBox->setObjectName(QStringLiteral("RGDBBox"));
    auto* typeLayout = new QVBoxLayout(typeBox);
    RGDB = new QButtonGroup(this);
    RGDB->setObjectName(QStringLiteral("RGDB"));
    // Each button's id is its index in this list, and the type values compared elsewhere in the
    // dialog are these ids.
    const char* const items[] = {"Access (Microsoft Jet Database)", "Microsoft SQL Server", "Embedded database"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(items[i]), typeBox);
        button->setObjectName(QStringLiteral("RGDB%1").arg(i));
        RGDB->addButton(button, i);
        typeLayout->addWidget(button);
    }
    layout->addWidget(typeBox);

    // Page 0 holds the Access file list and page 1 the server fields; setDatabaseType switches
    // between the two.
    PCPages = new QStackedWidget(this);
    PCPages->setObjectName(QStringLiteral("PCPages"));
    FileList = new QListWidget(PCPages);
    FileList->setObjectName(QStringLiteral("FileList"));
    PCPages->addWidget(FileList);

    auto* serverPage = new QWidget(PCPages);
    auto* serverLayout = new QVBoxLayout(serverPage);
    auto* form = new QFormLayout;
    ESQLServerName = new QLineEdit(serverPage);
    ESQLServerName->setObjectName(QStringLiteral("ESQLServerName"));
    ESQLServerUser = new QLineEdit(serverPage);
    ESQLServerUser->setObjectName(QStringLiteral("ESQLServerUser"));
    ESQLServerPsd = new QLineEdit(serverPage);
    ESQLServerPsd->setObjectName(QStringLiteral("ESQLServerPsd"));
    ESQLServerPsd->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("SQL Server Name / IP"), ESQLServerName);
    form->addRow(QStringLiteral("SQL User Name"), ESQLServerUser);
    form->addRow(QStringLiteral("SQL User Password"), ESQLServerPsd);
    serverLayout->addLayout(form);
    RServer = new QPushButton(QStringLiteral("Show &DBs "), serverPage);
    RServer->setObjectName(QStringLiteral("RServer"));
    serverLayout->addWidget(RServer);
    DBList = new QListWidget(serverPage);
    DBList->setObjectName(QStringLiteral("DBGrid"));
    serverLayout->addWidget(DBList);

    auto* createBox = new QGroupBox(QStringLiteral("Create A New Database"), serverPage);
    createBox->setObjectName(QStringLiteral("GBCreate"));
    auto* createLayout = new QHBoxLayout(createBox);
    auto* nameLabel = new QLabel(QStringLiteral("Name"), createBox);
    nameLabel->setObjectName(QStringLiteral("LblDBName"));
    EDBName = new QLineEdit(createBox);
    EDBName->setObjectName(QStringLiteral("EDBName"));
    nameLabel->setBuddy(EDBName);
    YSKur = new QPushButton(QStringLiteral("Create"), createBox);
    YSKur->setObjectName(QStringLiteral("YSKur"));
    ProgressBar = new QProgressBar(createBox);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The bar runs from 0 to 3: createDatabase sets it to 1 before creating, 3 on success and 0 on
    // failure.
    ProgressBar->setRange(0, 3);
    ProgressBar->setValue(0);
    createLayout->addWidget(nameLabel);
    createLayout->addWidget(EDBName);
    createLayout->addWidget(YSKur);
    createLayout->addWidget(ProgressBar);
    serverLayout->addWidget(createBox);
    PCPages->addWidget(serverPage);
    layout->addWidget(PCPages);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnPost = new QPushButton(QStringLiteral("&Select"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnPost->setDefault(true);
    BtnVazgec = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnVazgec->setObjectName(QStringLiteral("BtnVazgec"));
    buttons->addWidget(BtnPost);
    buttons->addWidget(BtnVazgec);
    layout->addLayout(buttons);

    // Activating a list item selects it just like the Select button, and pressing Enter in the
    // server name lists that server's databases.
    connect(RGDB, &QButtonGroup::idClicked, this, &TFDYSec::setDatabaseType);
    connect(RServer, &QPushButton::clicked, this, &TFDYSec::showDatabases);
    connect(ESQLServerName, &QLineEdit::returnPressed, this, &TFDYSec::showDatabases);
    connect(YSKur, &QPushButton::clicked, this, &TFDYSec::createDatabase);
    connect(BtnPost, &QPushButton::clicked, this, &TFDYSec::select);
    connect(BtnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(FileList, &QListWidget::itemActivated, this, &TFDYSec::select);
    connect(DBList, &QListWidget::itemActivated, this, &TFDYSec::select);
}

void TFDYSec::applyLanguage()
{
    if (!turkish_)
        return;
    // The children are found by the object names set in buildControls, so renaming one there makes
    // this lookup return null.
    findChild<QGroupBox*>(QStringLiteral("RGDBBox"))->setTitle(QStringLiteral("Veritabanı Türünü Seçiniz"));
    RGDB->button(Embedded)->setText(QStringLiteral("Gömülü veritabanı"));
    // The form's labels are separate widgets, reached through the layout and relabelled through
    // their text property.
    auto* form = ESQLServerName->parentWidget()->findChild<QFormLayout*>();
    form->labelForField(ESQLServerName)->setProperty("text", QStringLiteral("SQL Server Adı"));
    form->labelForField(ESQLServerUser)->setProperty("text", QStringLiteral("SQL Kullanıcı Adı"));
    form->labelForField(ESQLServerPsd)->setProperty("text", QStringLiteral("SQL Kullanıcı Şifresi"));
    RServer->setText(QStringLiteral("Göster"));
    findChild<QGroupBox*>(QStringLiteral("GBCreate"))->setTitle(QStringLiteral("Yeni bir veritabanı yarat"));
    findChild<QLabel*>(QStringLiteral("LblDBName"))->setText(QStringLiteral("Adı"));
    BtnPost->setText(QStringLiteral("&Seç"));
    BtnVazgec->setText(QStringLiteral("&Vazgeç"));
}

void TFDYSec::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The fields start from the current connection held in FSDM, including its password.
    ESQLServerName->setText(FSDM->ServerName);
    ESQLServerUser->setText(FSDM->LoginName);
    ESQLServerPsd->setText(FSDM->LoginPassword);
    // A stored server whose name equals the reserved embedded name is shown as the embedded type.
    int type = GetDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1")).toInt();
    if (type == SqlServer && FSDM->ServerName.compare(db::kEmbeddedServerName, Qt::CaseInsensitive) == 0)
        type = Embedded;
    setDatabaseType(type == Jet ? Jet : type);
    // For a server, the databases are listed at once with the filled fields, and the one named in
    // Database.Ini is preselected, ignoring case; a failed listing only reports the error and
    // leaves the list empty.
    if (type != Jet && showDatabases()) {
        const QString current = GetDatabaseIni(kServerParams, QStringLiteral("Database Name"), QStringLiteral("SERVER"));
        const auto matches = DBList->findItems(current, Qt::MatchFixedString);
        if (!matches.isEmpty())
            DBList->setCurrentItem(matches.first());
    }
    if (ESQLServerName->text().isEmpty())
        ESQLServerName->setFocus();
}

void TFDYSec::setDatabaseType(int type)
{
    // A type with no button, such as -1, still switches the page but checks nothing.
    if (RGDB->button(type))
        RGDB->button(type)->setChecked(true);
    PCPages->setCurrentIndex(type == Jet ? 0 : 1);
    const bool embedded = type == Embedded;
    // Choosing embedded fills in the reserved server name and locks the field; leaving embedded
    // clears that name from the field.
    if (embedded)
        ESQLServerName->setText(db::kEmbeddedServerName);
    else if (ESQLServerName->text() == db::kEmbeddedServerName)
        ESQLServerName->clear();
    ESQLServerName->setReadOnly(embedded);
    ESQLServerUser->setEnabled(!embedded);
    ESQLServerPsd->setEnabled(!embedded);
    // Any type change drops the listed databases, so select requires a new listing first.
    listOpened_ = false;
    DBList->clear();
    if (type == Jet)
        loadJetFiles();
}

// With no button checked, the choice counts as a server.
int TFDYSec::databaseType() const { return RGDB->checkedId() < 0 ? SqlServer : RGDB->checkedId(); }

void TFDYSec::loadJetFiles()
{
    FileList->clear();
    const QDir folder(programFolder() + QStringLiteral("DB"));
    // Both spellings of the extension are listed, and the first file is preselected so select has
    // an item at once.
    for (const QString& name : folder.entryList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB")}, QDir::Files))
        FileList->addItem(name);
    if (FileList->count() > 0)
        FileList->setCurrentRow(0);
}

bool TFDYSec::showDatabases()
{
    const bool embedded = databaseType() == Embedded;
    // The embedded engine needs only the reserved server name; a server also needs a user name,
    // while an empty password is allowed.
    if (ESQLServerName->text().trimmed().isEmpty()) {
        ui().showMessage(text("Lütfen SQL Server Adını veya IP Adresini Giriniz", "Please Enter Server Name or IP Address"));
        return false;
    }
    if (!embedded && ESQLServerUser->text().trimmed().isEmpty()) {
        ui().showMessage(text("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.", "Please Enter SQL User Name and Password"));
        return false;
    }
    DBList->clear();
    listOpened_ = false;
    try {
        // DBC is reopened for each listing, and FSDM->DB is not touched here.
        DBC.close();
        DBC.setEnvironment(CurrentEngineEnvironment());
        DBC.setConnectionString(MasterConnectionString(ESQLServerName->text().trimmed(),
                                                       ESQLServerUser->text().trimmed(), ESQLServerPsd->text()));
        DBC.open();
        auto result = DBC.execute(QStringLiteral(
            "SELECT TOP 1000 name FROM sysdatabases WHERE name NOT IN ('MASTER','MODEL','MSDB','TEMPDB','PUBS','TEMPDB')"));
        while (result.cursor && result.cursor->next())
            DBList->addItem(result.cursor->value(0).toString());
        // listOpened_ becomes true only after the whole list has been read; every failure leaves
        // it false and returns false to showEvent or createDatabase.
        listOpened_ = true;
        if (DBList->count() > 0)
            DBList->setCurrentRow(0);
        return true;
    } catch (const std::exception& e) {
        ui().showMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

void TFDYSec::select()
{
    const int type = databaseType();
    QString name;
    if (type != Jet) {
        if (ESQLServerName->text().trimmed().isEmpty()) {
            ui().showMessage(QStringLiteral("Önce Server Adını Yazınız"));
            return;
        }
        if (type == SqlServer && ESQLServerUser->text().trimmed().isEmpty()) {
            ui().showMessage(QStringLiteral("Önce User Adını Yazınız"));
            return;
        }
        // A database must be picked from a listing made since the last type change or server
        // lookup.
        if (!listOpened_ || !DBList->currentItem()) {
            ui().showMessage(QStringLiteral("Önce Databaseleri Seçiniz"));
            return;
        }
        name = DBList->currentItem()->text();
    } else {
        // When there is no Access file to choose, Select does nothing.
        if (!FileList->currentItem())
            return;
        name = FileList->currentItem()->text();
    }
    const QString question = QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ") + name + QLatin1Char('\r')
        + QStringLiteral("Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?");
    // Only Yes goes on; No and Cancel leave everything as it was.
    if (ui().askYesNoCancel(question) != YesNoCancel::Yes)
        return;

    // The running connection is closed before Database.Ini changes, and finishDatabaseChange
    // reopens it with the new settings.
    FSDM->DB.close();
    SetDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), storedDatabaseType(type));
    if (type != Jet) {
        SetDatabaseIni(kServerParams, QStringLiteral("Server Name"), ESQLServerName->text().trimmed());
        SetDatabaseIni(kServerParams, QStringLiteral("Database Name"), name);
        SetDatabaseIni(kServerParams, QStringLiteral("Numeric Pswd Encrypted"), ESQLServerPsd->text());
    } else {
        // The Access file is stored as a path relative to the program folder, which is made the
        // working folder first.
        QDir::setCurrent(programFolder());
        SetDatabaseIni(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\") + name);
    }
    finishDatabaseChange();
}

void TFDYSec::createDatabase()
{
    // Listing first checks the fields and the server and yields the names to compare with,
    // ignoring case: "Hotel2" is refused when "HOTEL2" already exists.
    if (!showDatabases())
        return;
    const QString name = EDBName->text().trimmed();
    if (name.isEmpty()) {
        ui().showMessage(QStringLiteral("Please Enter New Database Name"));
        return;
    }
    if (!DBList->findItems(name, Qt::MatchFixedString).isEmpty()) {
        ui().showMessage(QStringLiteral("Please Enter A Different Database Name"));
        EDBName->clear();
        return;
    }
    // The creation connects with the dialog's server settings; they stay only
    // when the new database becomes the default (the creation asks).
    const SettingsFileCopy settingsBefore;
    // Writing the server settings, then reloading them with a cleared parameter cache, puts them
    // into effect for the creation.
    SetDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    SetDatabaseIni(kServerParams, QStringLiteral("Server Name"), ESQLServerName->text().trimmed());
    SetDatabaseIni(kServerParams, QStringLiteral("Numeric Pswd Encrypted"), ESQLServerPsd->text());
    SetDatabaseIni(kServerParams, QStringLiteral("Login Name"), ESQLServerUser->text().trimmed());
    FSDM->IsSqlServer = true;
    ParamCacheClear();
    LoadDatabaseSettings();
    ProgressBar->setValue(1);
    // A missing creation routine counts as a failure.
    const bool created = FSDM->createDatabase && FSDM->createDatabase(name);
    ParamCacheClear();
    // Success needs both the creation and a Database.Ini that now names the new database;
    // otherwise the snapshot is put back and the old settings are reloaded.
    if (!created || GetDatabaseIni(kServerParams, QStringLiteral("Database Name"), QString()) != name) {
        ProgressBar->setValue(0);
        settingsBefore.restore();
        ParamCacheClear();
        LoadDatabaseSettings();
        // A database made but not chosen can still be selected from the list.
        if (created)
            showDatabases();
        return;
    }
    ProgressBar->setValue(3);
    finishDatabaseChange();
}

void TFDYSec::finishDatabaseChange()
{
    // Parameters read so far belong to the database left behind.
    ParamCacheClear();
    // A failed reconnect is reported and the dialog stays open, so another choice can be made.
    try {
        LoadDatabaseSettings();
        FSDM->DB.open();
    } catch (const std::exception& e) {
        ui().showError(QString::fromUtf8(e.what()));
        return;
    }
    // Only a successful reopen turns RightsCheckOn on and closes the dialog as accepted.
    FSDM->RightsCheckOn = true;
    accept();
}

} // namespace kb
