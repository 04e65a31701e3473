#pragma once

#include "data/TZenvaroDB.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kb {

using data::TZenvaroDB;

// "Database Operations": chooses the database the station works on (a Jet file,
// a SQL Server database, or a database of the embedded engine) and can create
// a new one. Shown when nothing usable is configured.
class TFDYSec : public QDialog {
    Q_OBJECT
public:
    enum DatabaseType { Jet = 0, SqlServer = 1, Embedded = 2 };

    explicit TFDYSec(QWidget* parent = nullptr);
    ~TFDYSec() override;

    // Show DBs: lists the server's databases; false when the server could not be reached.
    bool showDatabases();
    // Select and Create, as the buttons run them.
    void select();
    void createDatabase();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void applyLanguage();
    void setDatabaseType(int type);
    int databaseType() const;
    QString text(const char* turkish, const char* english) const;
    void loadJetFiles();
    void finishDatabaseChange();

    bool turkish_;
    QButtonGroup* RGDB = nullptr;
    QStackedWidget* PCPages = nullptr;
    QListWidget* FileList = nullptr;
    QLineEdit* ESQLServerName = nullptr;
    QLineEdit* ESQLServerUser = nullptr;
    QLineEdit* ESQLServerPsd = nullptr;
    QPushButton* RServer = nullptr;
    QListWidget* DBList = nullptr;
    QLineEdit* EDBName = nullptr;
    QPushButton* YSKur = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnPost = nullptr;
    QPushButton* BtnVazgec = nullptr;
    TZenvaroDB DBC;
    bool listOpened_ = false;
};

} // namespace kb
