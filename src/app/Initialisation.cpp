/*
 * Brings the system data module TFSDM into its working state through a fixed order of numbered
 * steps. Settings are loaded and a connection is opened first, because every later step reads
 * parameters or runs statements over it. The connection loop either returns connected or throws,
 * so nothing after it runs without a database. Small helpers each fill a group of TFSDM fields
 * from stored parameters through GetParam or GetStationParam, falling back to the defaults they
 * pass. ExchangeRate reads one rate column from DOVIZISL through the shared FSDM->q and closes
 * that set afterwards.
 */
#include "app/Initialisation.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/DataServices.h"
#include "data/DatabaseCreation.h"
#include "data/Logs.h"
#include "data/ParamCache.h"
#include "data/ParameterStore.h"
#include "data/ProgramDate.h"
#include "data/RegionalFormats.h"
#include "data/Schema.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "grid/GridLocalizer.h"
#include "platform/Locale.h"
#include "platform/SystemNames.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QRegularExpression>

namespace kb {
namespace {

const QString kOn = QStringLiteral("1");

// A switch is on only when the stored text equals "1"; any other text counts as off.
bool switchOn(const QString& section, const QString& key, const QString& defaultValue)
{
    return GetParam(section, key, defaultValue) == kOn;
}

// Surrounding spaces are ignored: " 12 " gives 12, while "", "12a" or "1.5" give the fallback.
int numberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The failed connection in the user's language: server and database, never the password.
QString unreachableText(const TFSDM& sdm, QString reason)
{
    // Every occurrence of the password in the driver's message becomes ****, and the server line
    // is added only for a server connection.
    if (!sdm.LoginPassword.isEmpty())
        reason.replace(sdm.LoginPassword, QStringLiteral("****"));
    const bool turkish = platform::systemLanguageIsTurkish();
    QStringList lines{turkish ? QStringLiteral("Veritabanına bağlanılamadı.") : QStringLiteral("Cannot connect to the database.")};
    if (sdm.IsSqlServer)
        lines << QStringLiteral("Server : ") + sdm.ServerName;
    lines << (turkish ? QStringLiteral("Veritabanı : ") : QStringLiteral("Database : ")) + sdm.DatabaseName << reason;
    return lines.join(QLatin1Char('\n'));
}

// Step 2 ends with a working connection: every later step needs it, and a
// database that cannot be reached is said once here, not by each step. With
// windows the user may choose another database, try again or quit; without,
// the caller is told.
void connectDatabase(TFSDM& sdm)
{
    // Each pass after a failure reloads Database.Ini through LoadDatabaseSettings, so the next
    // attempt opens whatever database the dialog chose or the file now names.
    for (;;) {
        QString reason;
        // An empty database name counts as a failure without any attempt to connect.
        if (sdm.IsSqlServer && sdm.DatabaseName.isEmpty()) {
            // A server's default database is not the hotel's.
            reason = platform::systemLanguageIsTurkish() ? QStringLiteral("Database.Ini bir veritabanı adı vermiyor.")
                                                         : QStringLiteral("Database.Ini names no database.");
        } else {
            try {
                sdm.DB.open();
                return;
            } catch (const std::exception& error) {
                reason = QString::fromUtf8(error.what());
            }
        }
        const QString text = unreachableText(sdm, reason);
        if (!sdm.showDatabaseOperations)
            throw DatabaseUnreachable(text);
        const QString choices = platform::systemLanguageIsTurkish()
                                    ? QStringLiteral("Evet: Veritabanı İşlemleri, Hayır: Tekrar Dene, İptal: Çıkış")
                                    : QStringLiteral("Yes: Database Operations, No: Try Again, Cancel: Quit");
        const YesNoCancel answer = ui().askYesNoCancel(text + QStringLiteral("\n\n") + choices);
        // Cancel ends start-up with HaltRequested; No retries directly, and Yes opens the database
        // dialog first, after which the loop also retries.
        if (answer == YesNoCancel::Cancel)
            throw HaltRequested();
        if (answer == YesNoCancel::Yes)
            sdm.showDatabaseOperations();
        LoadDatabaseSettings();
    }
}

// Step 6: the output kind and the grid styles.
void readDisplayParameters(TFSDM& sdm)
{
    sdm.ExcelBackgroundColours = switchOn(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"), kOn);
    // A stored output kind that is not a whole number falls back to 0.
    sdm.ListOutputKind = numberOr(
        GetStationParam(QStringLiteral("Printer"),
                        QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                        QStringLiteral("0")),
        0);
    sdm.GridRowsBold = switchOn(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Koyu Yazi"), kOn);
    if (switchOn(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Buyuklugu Degissin"), kOn)) {
        // A size that is not a whole number keeps the designed one.
        sdm.GridRowsFontSize = numberOr(GetParam(QStringLiteral("Gorunum"), QStringLiteral("Std Formda Yazi Fontu"),
                                                 QStringLiteral("9")),
                                        0);
    }
}

// Step 7.
void chooseMenuFile(TFSDM& sdm)
{
    // Example: with this switch on and a Windows user named "clerk", the menu file is clerk.MNU in
    // the MNU folder; with it off, the file is named after the computer instead.
    const bool byUser = switchOn(QStringLiteral("Menu"), QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"),
                                 QStringLiteral("0"));
    const QString base = byUser ? sdm.WindowsUserName : ComputerName();
    sdm.MenuFile = AppFolder(QStringLiteral("MNU")) + base + QStringLiteral(".MNU");
}

// Step 9; a failure keeps the defaults.
void readCurrencies(TFSDM& sdm)
{
    try {
        // The upper-cased code is used both to look up the DOVIZ row and to add it.
        sdm.LocalCurrencyCode = GetParam(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
        sdm.MainCurrency = GetParam(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
        sdm.MainCurrencyRate = ExchangeRate(sdm.MainCurrency, QString(), QDate::currentDate());
        // Adds the local currency to DOVIZ when no row has its code; an exception at any point
        // keeps the fields already set and skips the rest.
        if (!SqlHasRows(QStringLiteral("SELECT KODU FROM DOVIZ WHERE KODU=") + QuotedSql(sdm.LocalCurrencyCode)))
            RunSql(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES (") + QuotedSql(sdm.LocalCurrencyCode)
                   + QStringLiteral(", 'TURK LIRASI')"));
    } catch (const std::exception&) {
    }
}

// Step 11.
void prepareFolders(TFSDM& sdm)
{
    AppFolder(sdm.RprFolder);
    AppFolder(QStringLiteral("TSR"));
    AppFolder(QStringLiteral("Users"));
    // Only the path of the user's own folder, Users/ followed by UserCode, is kept, in UserFolder.
    sdm.UserFolder = AppFolder(QStringLiteral("Users/") + sdm.UserCode);
}

// Step 12: the hotel's name, with a placeholder row on a database without one.
void readHotelName(TFSDM& sdm)
{
    // The statement's result is read from sdm.qRapor, both to tell whether the statement ran and
    // to take the name from its first row.
    if (!SqlHasRows(QStringLiteral(" SELECT * FROM OTEL"))) {
        // A read that failed (reported already) says nothing about the table:
        // only one that worked and found no row may add the placeholder.
        if (!sdm.qRapor.active())
            return;
        // The placeholder row is written through a dataset on OTEL, and HotelName takes the same
        // value so the rest of start-up sees it.
        data::TDDSet otel;
        otel.eTableName = QStringLiteral("OTEL");
        otel.open();
        otel.append();
        otel.fieldByName(QStringLiteral("OTEL")).setValue(QStringLiteral("VOSKUDEMO"));
        otel.fieldByName(QStringLiteral("ODASAYI")).setValue(20);
        otel.fieldByName(QStringLiteral("KISISAYI")).setValue(40);
        otel.fieldByName(QStringLiteral("UNVAN")).setValue(QStringLiteral("VOSKU DEMO HOTEL"));
        otel.post();
        sdm.HotelName = QStringLiteral("VOSKUDEMO");
        return;
    }
    sdm.HotelName = sdm.qRapor.fieldByName(QStringLiteral("OTEL")).asString();
}

// Steps 14 to 16.
void readProgramSwitches(TFSDM& sdm)
{
    sdm.ShowSqlWithFilters = switchOn(QStringLiteral("Rapor Tasarım"),
                                      QStringLiteral("Raporlarken SQL i Filitreleri ile Birlikte Göster"), QStringLiteral("0"));
    sdm.NoRightMessage = GetParam(QStringLiteral("Sistem"), QStringLiteral("Ozel Yetkiniz Yok Mesajı"), QString());
    sdm.RightsCheckOn = true;
    sdm.ParamCacheOn = true;
    sdm.ParamCacheOn = switchOn(QStringLiteral("Sistem"), QStringLiteral("Parametreleri Hafızada Tut"), kOn);
    // The standard list row count is kept as text and defaults to "1000", the same value step 1
    // sets.
    sdm.StdRecordCount = GetParam(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"), QStringLiteral("1000"));
    GetParam(QStringLiteral("Sistem"), QStringLiteral("Log Tutma Aktif"), kOn);
    sdm.SaveFormNameMode = switchOn(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0"));
    GetParam(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"), QStringLiteral("0"));
    sdm.ScreenOutputLocked = switchOn(QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"), kOn);
    GetParam(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2"));
    sdm.MdiOn = switchOn(QStringLiteral("Sistem"), QStringLiteral("MDI Sistem Std Olarak Aktif"), kOn);
}

// Step 20.
void readStatementSwitches(TFSDM& sdm)
{
    sdm.LongSqlLogOn = switchOn(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0"));
    // A limit that is not a whole number falls back to 3 seconds.
    sdm.LongSqlSeconds = numberOr(GetParam(QStringLiteral("Sistem"), QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"),
                                           QStringLiteral("3")),
                                  3);
    sdm.GridContentBold = switchOn(QStringLiteral("Sistem"), QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"),
                                   QStringLiteral("0"));
    GetParam(QStringLiteral("Onburo Indexleri"),
             QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"),
             QStringLiteral("0"));
}

// Step 21: the lists speak Turkish when the program does and the site keeps
// the localizer file; a file that cannot be read leaves them as they are.
void localizeGrids(const TFSDM& sdm)
{
    // TranslationOn comes from step 10, so any language code other than "tr" skips the
    // localization.
    if (sdm.TranslationOn)
        return;
    if (!switchOn(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), kOn))
        return;
    constexpr int turkish = 1055;
    grid::LocalizeGridTexts(deliveredFile(QStringLiteral("DB/Turkce.ini")), turkish);
}

} // namespace

void DataModuleCreate(TFSDM& sdm)
{
    InstallDataServices();
    // The creation routine is stored before step 2, so it is already set when any later step tries
    // to connect.
    sdm.createDatabase = CreateSqlDatabase;

    // 1. The login state as before any login.
    sdm.RprFolder = QStringLiteral("RPR");
    sdm.Fr3Folder = QStringLiteral("FR3");
    sdm.FrfFolder = QStringLiteral("FRF");
    sdm.StdRecordCount = QStringLiteral("1000");
    sdm.UserLevel = 0;
    sdm.LoginDatabaseName.clear();

    // 2.
    LoadDatabaseSettings();
    // Returns only with an open connection; otherwise it throws and start-up stops here.
    connectDatabase(sdm);
    // 3.
    EnsureView(LogListViewVersion, LogListViewName, LogListViewSql, true, false);
    // 4, 5.
    sdm.WindowsUserName = platform::logonUserName().left(30);
    sdm.HostName = platform::hostName().left(101);
    // 6 to 9.
    readDisplayParameters(sdm);
    chooseMenuFile(sdm);
    ProgramDate();
    readCurrencies(sdm);
    // 10.
    if (sdm.LanguageCode.isEmpty())
        sdm.LanguageCode = QStringLiteral("tr");
    sdm.TranslationOn = sdm.LanguageCode != QLatin1String("tr");
    // 11, 12, 13.
    prepareFolders(sdm);
    readHotelName(sdm);
    sdm.ReportTitle2 = GetDatabaseIni(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());
    // 14 to 16.
    readProgramSwitches(sdm);
    // 17 to 19.
    EnsureAccessTables();
    EnsureSetupDatabase();
    EnsureFrameworkTables();
    // 20.
    readStatementSwitches(sdm);
    // 21.
    localizeGrids(sdm);
}

double ExchangeRate(const QString& currencyCode, QString rateKind, const QDate& date)
{
    // An empty currency code returns 1 without running a query.
    if (currencyCode.isEmpty())
        return 1;
    if (rateKind.isEmpty())
        rateKind = QStringLiteral("KUR3");
    // The rate kind must start with KUR, ignoring case: "kur1" stays as it is, while "EUR" is
    // replaced by the system's standard kind, which defaults to KUR3.
    if (rateKind.left(3).toUpper() != QLatin1String("KUR"))
        rateKind = GetParam(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR3"));
    // The rate kind names a column: nothing but a plain name may reach the statement.
    static const QRegularExpression columnName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A kind that fails the check, such as "KUR 3" with its space, returns 1 without running
    // anything.
    if (!columnName.match(rateKind).hasMatch())
        return 1;
    double rate = 0;
    try {
        if (RunSqlWide(QStringLiteral("SELECT ") + rateKind + QStringLiteral(" AS SONUC FROM DOVIZISL WHERE TARIH=")
                       + DateSql(date) + QStringLiteral(" AND KODU=") + QuotedSql(currencyCode))) {
            data::TDDSet& q = FSDM->q;
            // A day with no row gives 1; a failed read or a zero rate gives 0, which becomes 1
            // below, so the result is never 0. Example: a stored SONUC of 38.5 returns 38.5.
            rate = q.isEmpty() ? 1 : q.fieldByName(QStringLiteral("SONUC")).asFloat();
        }
    } catch (const std::exception&) {
        rate = 0;
    }
    // The shared query set is closed whether the read succeeded or failed.
    FSDM->q.close();
    return rate == 0 ? 1 : rate;
}

} // namespace kb
