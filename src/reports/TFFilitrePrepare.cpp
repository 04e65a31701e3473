/*
 * Fills the filter dialog from a query report file before it is shown. prepare opens the file and
 * keeps it in report_ and its path in filePath_, then builds the dialog in order. fillFieldBoxes
 * must run before lockBranchRow and offerLastStockCount, because both of these look up and select
 * items in the field boxes it fills. prepare returns false and changes nothing when the file
 * cannot be opened.
 */
#include "reports/TFFilitre.h"

#include "data/ParameterStore.h"
#include "data/RegionalFormats.h"
#include "data/SqlRoutines.h"
#include "reports/QueryReportFile.h"
#include "reports/TemplateFiles.h"
#include "session/TFSDM.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kb {
namespace {

// The branch id column that lockBranchRow searches for in the report's SQL and in the field boxes.
const QString kBranchField = QStringLiteral("SUBEID");

} // namespace

bool TFFilitre::prepare()
{
    const std::optional<reports::QueryReportFile> report = reports::OpenQueryReportFile(fileName_);
    if (!report)
        return false;
    report_ = *report;
    filePath_ = reports::QueryReportPath(fileName_);
    // Without a session the kind is 0; the same kind also checks the matching output radio button
    // below.
    const int kind = FSDM ? FSDM->ListOutputKind : 0;
    // The design button is shown only for output kind 7 and a user level above 5.
    BDizayn->setVisible(kind == 7 && FSDM && FSDM->UserLevel > 5);

    // A file name containing ".SBL" in any case makes FilterFields take its every-line form.
    const bool everyLine = fileName_.toUpper().contains(QLatin1String(".SBL"));
    fillFieldBoxes(reports::FilterFields(report_.templateLines, everyLine));
    lockBranchRow();
    const QString title = reports::QueryReportTitle(report_.templateLines);
    Panel1->setText(title.isEmpty() ? QStringLiteral("Alinacak Rapor Adi") : title);
    offerLastStockCount();

    loadDesignPage();
    PageControl->setCurrentIndex(0);
    // A kind with no matching button leaves the radio group as it was.
    if (QAbstractButton* chosen = OutputKinds->button(kind))
        chosen->setChecked(true);
    ESS->setText(GetStationParam(QStringLiteral("Printer"), QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
    // Focus goes to the first enabled field box, which skips a branch row locked by lockBranchRow.
    for (QComboBox* box : TableCB)
        if (box->isEnabled()) {
            box->setFocus();
            break;
        }
    return true;
}

void TFFilitre::fillFieldBoxes(const QStringList& fields)
{
    // A leading empty choice at index 0 lets a row have no field.
    const QStringList choices = QStringList{QString()} + fields;
    for (QComboBox* box : TableCB) {
        const QString kept = box->currentText();
        box->clear();
        box->addItems(choices);
        // The previous choice is kept when it is still offered. Otherwise indexOf gives -1 and max
        // turns it into 0, the empty choice: for example, a kept "TARIH" missing from the new list
        // gives -1 and then 0.
        box->setCurrentIndex(std::max(0, int(choices.indexOf(kept))));
    }
    // The sort and group boxes get the same choices, with the same keeping rule.
    for (QComboBox* box : {OrderByEdit, GruplaE}) {
        const QString kept = box->currentText();
        box->clear();
        box->addItems(choices);
        box->setCurrentIndex(std::max(0, int(choices.indexOf(kept))));
    }
}

// A login limited to a branch sees only that branch: the row of SUBEID holds
// its id and cannot be changed.
void TFFilitre::lockBranchRow()
{
    // Nothing is locked without a session, when the login has no branch, or when the SQL never
    // mentions SUBEID.
    if (!FSDM || FSDM->LoginBranchId.isEmpty() || !report_.sql.contains(kBranchField))
        return;
    // The row used is the first one already set to SUBEID, or else the first empty row. When every
    // row holds another field, nothing is locked.
    int row = -1;
    for (int i = 0; i < RowCount && row < 0; ++i)
        if (TableCB[i]->currentText() == kBranchField)
            row = i;
    for (int i = 0; i < RowCount && row < 0; ++i)
        if (TableCB[i]->currentText().isEmpty())
            row = i;
    if (row < 0)
        return;
    // SUBEID is added when the template does not offer it, so that setCurrentText can select it.
    if (TableCB[row]->findText(kBranchField) < 0)
        TableCB[row]->addItem(kBranchField);
    TableCB[row]->setCurrentText(kBranchField);
    // Both bounds get the branch id, so the range covers exactly that branch.
    EDeger[row]->setText(FSDM->LoginBranchId);
    EDegerS[row]->setText(FSDM->LoginBranchId);
    for (QWidget* box : {static_cast<QWidget*>(TableCB[row]), static_cast<QWidget*>(EDeger[row]),
                         static_cast<QWidget*>(EDegerS[row])})
        box->setEnabled(false);
}

// A stock count report starts at the last count of the branch.
void TFFilitre::offerLastStockCount()
{
    // This runs only for SQL naming QKVR_SAYIM2, and only when the second row's box offers TARIH.
    if (!report_.sql.contains(QLatin1String("QKVR_SAYIM2")) || TableCB[1]->findText(QStringLiteral("TARIH")) < 0)
        return;
    TableCB[1]->setCurrentText(QStringLiteral("TARIH"));
    bool isNumber = false;
    // A branch id that is empty or not a number becomes 0, so only digits reach the SQL text; "A1"
    // gives SUBEID=0.
    const long long branch = (FSDM ? FSDM->LoginBranchId : QString()).toLongLong(&isNumber);
    const QDateTime last = SQLLookupDate(QStringLiteral("SELECT MAX(TARIH) AS MAXTAR FROM SAYIM2 WHERE SUBEID=")
                                         + QString::number(isNumber ? branch : 0));
    // When no count is found, both date boxes are left empty.
    const QString day = last.isValid() ? ShortDateText(last.date()) : QString();
    EDeger[1]->setText(day);
    EDegerS[1]->setText(day);
}

void TFFilitre::loadDesignPage()
{
    NRaporAdi->setText(filePath_);
    // An unreadable file shows an empty editor instead of failing.
    MMTasarim->setPlainText(reports::ReadTextLines(filePath_).value_or(QStringList()).join(QLatin1Char('\n')));
}

} // namespace kb
