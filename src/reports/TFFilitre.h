#pragma once

#include "i18n/TFormML.h"
#include "reports/QueryReportFile.h"
#include "reports/QueryReportFilter.h"

#include <QString>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace kb {

// The filter dialog of a query report ("Sorgu"): up to seven conditions on
// the fields the template prints, extra conditions, grouping and sort, the
// output kind, and the report file itself on the page "&Tasarım".
// Files: TFFilitre.cpp (the controls), TFFilitrePrepare.cpp (preparing from
// the report file), TFFilitreActions.cpp (the buttons and pages),
// TFFilitreKeys.cpp (keyboard use and value stepping).
class TFFilitre : public TFormML {
    Q_OBJECT
public:
    static constexpr int RowCount = 7;

    explicit TFFilitre(const QString& fileName, QWidget* parent = nullptr);

    // Opens the dialog modally on a query report; nothing when the file cannot be read.
    static void open(const QString& fileName);

    // Reads the report file and fills the dialog; false when it cannot be read.
    bool prepare();

    // The filter as the boxes give it.
    reports::QueryReportFilter filter() const;

    QTabWidget* PageControl;
    QWidget* TabRapor;
    QWidget* TabTasarim;
    QLabel* Panel1;
    QPushButton* BtnYetkiler;
    QPushButton* BtnGuncelle;
    QPushButton* BtnUpload;
    QCheckBox* cb1;
    std::array<QComboBox*, RowCount> TableCB{};
    std::array<QComboBox*, RowCount> KosulCB{};
    std::array<QLineEdit*, RowCount> EDeger{};
    std::array<QLabel*, RowCount> EDegerAdi{};
    std::array<QLineEdit*, RowCount> EDegerS{};
    std::array<QLabel*, RowCount> EDegerSAdi{};
    std::array<QPushButton*, RowCount> BtnCopy{};
    std::array<QRadioButton*, RowCount> RGBaglacVeya{};
    QGroupBox* EkWhereGroup;
    QLineEdit* EkWhere;
    QComboBox* OrderByEdit;
    QComboBox* GruplaE;
    QLineEdit* ESS;
    QGroupBox* RGCiktiTuru;
    QButtonGroup* OutputKinds;
    QPushButton* Raporla;
    QPushButton* Vazgec;
    QPushButton* BitBtn1;
    QPushButton* BDizayn;
    QLabel* NRaporAdi;
    QPlainTextEdit* MMTasarim;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void buildRows(QWidget* page);
    void buildOptions(QWidget* page);
    void buildDesignPage();
    void connectActions();

    void fillFieldBoxes(const QStringList& fields);
    void lockBranchRow();
    void offerLastStockCount();
    void loadDesignPage();

    void runReport();
    void addToMenu();
    void openRights();
    void updateFromServer();
    void uploadToServer();
    void pageChanged(int page);
    void saveDesign();
    void designReport();
    void copyFirstValue(int row);

    // Value stepping in box Box of row Row; true when the key was used.
    bool stepValue(int row, QLineEdit* box, QLabel* caption, int key);

    QString fileName_;
    QString filePath_;
    reports::QueryReportFile report_;
    bool designPageAllowed_ = false;
};

} // namespace kb
