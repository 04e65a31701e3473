#pragma once

#include "core/IniSettings.h"
#include "data/TDDSet.h"
#include "data/TZenvaroDB.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kb {

using data::TZenvaroDB;

// Raised when start-up cannot go on (the "Database Operations" dialog was
// cancelled): the program ends at once, before any form is shown.
class HaltRequested : public std::runtime_error {
public:
    HaltRequested() : std::runtime_error("halt") {}
};

// Raised by start-up without windows when the configured database cannot be
// reached; the text names the server and the database, never the password.
class DatabaseUnreachable : public std::runtime_error {
public:
    explicit DatabaseUnreachable(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The system data module: owns the connections, the connection settings and
// the login state that the whole framework reads. One instance per process (FSDM).
class TFSDM : public QObject {
    Q_OBJECT
public:
    // Arguments: the command line after the program name and the program-folder option.
    explicit TFSDM(QStringList arguments, QObject* parent = nullptr);
    ~TFSDM() override;

    // Connections.
    TZenvaroDB DB;       // the hotel database, used by everything
    TZenvaroDB DBSetup;  // the setup database (sentence store, language list)
    TZenvaroDB DBEnt;    // a branch's enterprise database; never opened by this station
    TZenvaroDB ADOdb;    // the server's "master" catalogue, to test whether a database exists

    // Shared queries of the SQL routines and the parameter store, all on DB.
    // A routine closes its own before use; its rows stay readable until the
    // next routine on the same query.
    data::TDDSet q, q2, q3, q6;              // general
    data::TDDSet qL;                         // look-ups
    data::TDDSet qRapor, qRapor2, qRaporTarih;  // existence tests
    data::TDDSet qConfig;                    // parameter reads
    // The user table ("SELECT  * FROM [USER]"); its fields and rules are set
    // up by the users subsystem at first use.
    data::TDDSet tUser;

    // Connection settings (Database.Ini or the command line).
    bool IsSqlServer = true;
    QString ServerName;
    QString DatabaseName;
    QString LoginName;
    QString LoginPassword;
    bool ProgDateFollowsNightAudit = true;

    // Login state.
    QString UserCode;
    QString UserGroup;
    QString UserFullName;
    QString UserPassword;
    int UserLevel = 0;
    QString UserBranchCodes;  // comma list of the branches the user is limited to; empty: no limit
    QString UserTitle;
    bool LoggedIn = false;  // a login has succeeded in the current login dialog run
    QString LoginBranchId;
    QString LoginBranchCode;
    QString LoginBranchName;
    QString BranchFilter = QStringLiteral("1=1");  // limits rows to the user's branch
    QString LanguageCode = QStringLiteral("tr");
    bool TranslationOn = false;
    QString LoginDatabaseName;  // the database chosen at login
    QString WindowsUserName;
    QString HostName;
    QString UserFolder;
    // Switches and defaults read at start-up.
    int ListOutputKind = 0;
    QString MenuFile;
    QString StdRecordCount = QStringLiteral("1000");
    QString LocalCurrencyCode = QStringLiteral("TL");
    QString MainCurrency = QStringLiteral("TL");
    double MainCurrencyRate = 1;
    QString HotelName;
    QString ReportTitle2;
    bool ShowSqlWithFilters = false;
    bool ScreenOutputLocked = true;
    bool MdiOn = true;
    QString NoRightMessage;
    QString RprFolder = QStringLiteral("RPR");
    QString Fr3Folder = QStringLiteral("FR3");
    QString FrfFolder = QStringLiteral("FRF");
    // Styles of the list grids: bold even and odd rows, their font size
    // (0 = as designed), bold content, coloured spreadsheet cells.
    bool GridRowsBold = true;
    int GridRowsFontSize = 0;
    bool GridContentBold = false;
    bool ExcelBackgroundColours = true;
    bool RightsCheckOn = false;
    bool ParamCacheOn = false;
    bool SaveFormNameMode = false;
    bool LongSqlLogOn = false;
    int LongSqlSeconds = 3;
    bool SqlTraceOn = false;  // every command of the SQL routines also goes to the trace file

    // The statement being timed for the slow-statement log: one slot for all
    // connections, sound because statements run one at a time.
    QDateTime SqlStartTime;
    QString SqlStatement;
    long long LastRecordsAffected = -1;

    // Hides the balloon hint when its time is up.
    QTimer HintTimer;
    void HintTimerTimer();

    const QStringList& arguments() const { return arguments_; }

    // The parameter cache as the ini routines consult it; null until the
    // parameter store installs one.
    IniParameterCache* iniCache = nullptr;
    // The parameter store's cache itself, made by the store at first use.
    std::unique_ptr<IniParameterCache> paramCache;

    // The slow-statement check, run when a statement of DB or DBSetup has
    // completed while LongSqlLogOn; installed by the logging services.
    std::function<void(data::Connection& connection, const QString& sql)> checkSlowStatement;

    // The check-list dialog (TFLCSecim): row texts and their first checks in,
    // the checks at OK out; nullopt when cancelled. Unset: always cancelled.
    std::function<std::optional<QList<bool>>(const QStringList& rows, const QList<bool>& checked)> showCheckList;

    // The "Database Operations" dialog, shown modally when nothing usable is
    // configured; true when the user chose a database. Unset: nothing can be
    // chosen (the command-line program), which counts as cancelled.
    std::function<bool()> showDatabaseOperations;

    // Creates a hotel database on the configured server; true when it exists afterwards.
    std::function<bool(const QString& name)> createDatabase;
    // The first start made (or failed to make) the demo database: the settings
    // are read again at every connection, the making is tried once.
    bool demoDatabaseTried = false;

private:
    void installConnectionHandlers();

    QStringList arguments_;
};

// The one system data module of the process; null before it is created.
extern TFSDM* FSDM;

} // namespace kb
