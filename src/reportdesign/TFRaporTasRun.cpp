// The designer's running commands: choosing and running the statement, the
// template generator, the try-out, the table structure and the question chain
// that makes a report from a table.
#include "reportdesign/TFRaporTas.h"

#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/Logs.h"
#include "data/ParameterStore.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSource.h"
#include "grid/GridTableView.h"
#include "reportdesign/DesignerRules.h"
#include "reportdesign/TFAlanSec.h"
#include "reports/ReportCatalogue.h"
#include "reports/TemplateFiles.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormOpening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace kb::reports {
namespace {

// Shows the busy state for its lifetime. The destructor clears it even when the guarded code
// throws.
class Hourglass {
public:
    Hourglass() { ui().setBusy(true); }
    ~Hourglass() { ui().setBusy(false); }
};

// Seconds for the result query, from a parameter that defaults to 300. A blank or non-numeric
// value such as "abc" also gives 300.
int queryTimeout()
{
    bool isNumber = false;
    const int seconds =
        GetParam(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300")).trimmed().toInt(&isNumber);
    return isNumber ? seconds : 300;
}

QString reportFolder() { return programFolder() + FSDM->RprFolder + QLatin1Char('/'); }

} // namespace

void TFRaporTas::newQuery()
{
    // Nothing may still show the query that goes.
    source_->setDataSet(nullptr);
    dataPageSource_->setDataSet(nullptr);
    // Replacing q_ destroys the previous query, which is why both sources were detached first.
    q_ = std::make_unique<data::TDDSet>();
    q_->setConnection(&FSDM->DB);
}

void TFRaporTas::F1SelectReport()
{
    const QString path =
        ui().chooseOpenFile(QStringLiteral("Raporu Seç"), reportFolder(), QStringLiteral("Rapor Dosyaları (*)"));
    if (path.isEmpty())
        return;
    // An empty optional means the file could not be read. An empty file instead gives an empty
    // memo.
    const std::optional<QStringList> lines = ReadTextLines(path);
    if (!lines)
        throw UserError(path + QStringLiteral(": the file cannot be read."));
    setMemoLines(*lines);
    // The point size is kept. The TypeWriter hint lets Qt substitute a fixed-pitch font when this
    // family is missing.
    QFont font(QStringLiteral("Lucida Console"), MM->font().pointSize());
    font.setStyleHint(QFont::TypeWriter);
    MM->setFont(font);
}

void TFRaporTas::F2RunSql()
{
    // Wrapping is switched off for the run; followWordWrap sets it again on both exit paths.
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Only the memo's first line is the statement; the lines under it are the template.
    const QString firstLine = memoLines().value(0);
    if (!DesignerStatementAllowed(firstLine))
        throw UserError(ForbiddenStatementText);
    // The second argument is true for every server other than SQL Server.
    const QString sql = PrepareDesignerSql(firstLine, !FSDM->IsSqlServer);
    Hourglass hourglass;
    // Every statement of the designer leaves its trace, commands above all.
    WriteLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), sql.left(100));
    // Statements that are not queries run through RunSqlWide and never touch the grid or q_.
    if (!IsDesignerQuery(sql)) {
        if (RunSqlWide(sql))
            ShowInfo(QStringLiteral("İşlem Başarıyla Tamamlandı"));
        followWordWrap();
        return;
    }
    // A query always gets a new dataset, so the previous result is gone even if this one fails to
    // open.
    newQuery();
    q_->setCommandTimeout(queryTimeout());
    q_->setCommandText(sql);
    // The previous result's grid columns are dropped before the new result is bound.
    cxStdGrid->setColumns({});
    source_->setDataSet(q_.get());
    q_->open();
    LKayit->setText(QStringLiteral(" Listelenen  : ") + QString::number(q_->recordCount()));
    // A title typed by the user is kept; only an empty one is filled, e.g. "STOK" gives "STOK
    // Listesi".
    if (EBaslik->text().isEmpty()) {
        const QString table = StatementTableName(sql);
        if (!table.isEmpty())
            EBaslik->setText(table + QStringLiteral(" Listesi"));
    }
    // The data page is bound only when it is the current tab (index 2).
    if (PC->currentIndex() == 2)
        bindDataPage(true);
    followWordWrap();
}

void TFRaporTas::F3MakeTemplate()
{
    if (!q_ || !q_->active())
        throw UserError(Translated(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız.")));
    // Four or more memo lines are taken as an earlier design still present. Declining leaves the
    // memo unchanged.
    if (memoLines().size() >= 4 && !Confirm(QStringLiteral("Önceki Tasarım Silinmemiş ; Emin misiniz ?  ")))
        return;
    QList<TemplateColumn> columns;
    // Columns follow the grid's order. Grid columns with no field in the result are skipped, and a
    // blank caption falls back to the field's display label.
    for (const grid::GridColumn& column : cxStdGrid->columns()) {
        const data::Field* field = q_->findField(column.fieldName);
        if (!field)
            continue;
        columns.append({field->fieldName(), column.caption.isEmpty() ? field->displayLabel() : column.caption, field->dataType(),
                        cxStdGrid->columnWidth(column.fieldName), column.visible});
    }
    // The lines are appended under what the memo already holds.
    for (const QString& line : TemplateHeaderLines() + TemplateColumnLines(columns))
        addMemoLine(line);
}

void TFRaporTas::F4ShowReport()
{
    // At most eight characters of the user code name the try-out file; an empty code gives
    // "Rapor".
    QString fileName = FSDM->UserCode.isEmpty() ? QStringLiteral("Rapor") : FSDM->UserCode.left(8);
    // The name stays a file of the report folder whatever the user code holds.
    static const QRegularExpression notInFileNames(QStringLiteral("[\\\\/:*?\"<>|.]"));
    // e.g. user code "A.B/C" becomes "A_B_C". The dot is replaced too, so the name never has an
    // extension.
    fileName.replace(notInFileNames, QStringLiteral("_"));
    QDir().mkpath(reportFolder());
    const QString path = reportFolder() + fileName;
    if (!WriteTextLines(path, memoLines()))
        throw UserError(path + QStringLiteral(": the file cannot be written."));
    // The dialog gets the bare file name, not the path.
    ShowQueryReportDialog(fileName);
}

void TFRaporTas::F5SaveDesign()
{
    QDir().mkpath(reportFolder());
    const QString path =
        ui().chooseSaveFile(QStringLiteral("Tasarımı Kaydet"), reportFolder(), QStringLiteral("Rapor Dosyaları (*)"));
    if (path.isEmpty())
        return;
    if (!WriteTextLines(path, memoLines()))
        throw UserError(path + QStringLiteral(": the file cannot be written."));
}

void TFRaporTas::newReport()
{
    if (!Confirm(QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?")))
        return;
    MM->clear();
    // The result query is closed but kept, so resultQuery() stays non-null after the first run.
    if (q_)
        q_->close();
}

void TFRaporTas::fillTableBox()
{
    // The typed text is saved because clear() empties the edit text too.
    const QString typed = tableCB->currentText();
    data::TDDSet names;
    names.setConnection(&FSDM->DB);
    // sysobjects rows with xtype 'U' are the user tables of a SQL Server database.
    names.setCommandText(QStringLiteral("SELECT name FROM sysobjects WHERE xtype = 'U' ORDER BY name"));
    names.open();
    tableCB->clear();
    for (names.first(); !names.eof(); names.next())
        tableCB->addItem(names.field(0).asString());
    tableCB->setEditText(typed);
}

bool TFRaporTas::tableBoxHoldsListedTable() const
{
    // MatchFixedString compares without case, so "stok" matches a listed "STOK".
    return !tableCB->currentText().isEmpty() && tableCB->findText(tableCB->currentText(), Qt::MatchFixedString) >= 0;
}

void TFRaporTas::showTableStructure()
{
    const QString table = tableCB->currentText().trimmed();
    if (table.isEmpty())
        return;
    if (!Confirm(QStringLiteral("Tablo Yapısı Tasarım Alanına Yazdırılacaktır ; Emin misiniz ?")))
        return;
    data::TDDSet fields;
    fields.setConnection(&FSDM->DB);
    // WHERE 1=0 returns no rows but the full field list. BracketName quotes the name the user
    // typed.
    fields.setCommandText(QStringLiteral("SELECT * FROM ") + BracketName(table) + QStringLiteral(" WHERE 1=0"));
    fields.open();
    setMemoLines(TableStructureLines(table, fields));
}

void TFRaporTas::chooseFields()
{
    if (!tableBoxHoldsListedTable())
        return;
    newQuery();
    QString select;
    // The listed spelling of the table name is used, not the typed one.
    const QString table = tableCB->itemText(tableCB->findText(tableCB->currentText(), Qt::MatchFixedString));
    // TFAlanSec fills select through the reference; it stays empty when nothing is chosen.
    users::ShowFormModal({QStringLiteral("TFAlanSec"), [&] { return new TFAlanSec(*q_, table, select, this); }}, 0);
    // The query served only the chooser and is closed before the memo changes.
    q_->close();
    if (select.isEmpty())
        return;
    // The chosen statement replaces the memo's first line and keeps any template lines beneath it.
    QStringList lines = memoLines();
    if (lines.isEmpty())
        lines << select;
    else
        lines[0] = select;
    setMemoLines(lines);
}

void TFRaporTas::createSqlFromTable()
{
    // The list is filled on first use only.
    if (tableCB->count() == 0)
        fillTableBox();
    if (!tableBoxHoldsListedTable())
        return;
    // Each step asks before going on. A refusal ends the chain and keeps what was done so far.
    if (!MM->document()->isEmpty() && !Confirm(QStringLiteral("SQL Yeniden Oluşturulacaktır ; Emin misiniz ?")))
        return;
    MM->clear();
    chooseFields();
    // An empty memo here means the field chooser returned nothing.
    if (MM->document()->isEmpty())
        return;
    if (!Confirm(QStringLiteral("SQL Oluşturuldu, Çalıştırılacaktır ; Devam Edilsin mi ?")))
        return;
    // F2RunSql and F3MakeTemplate may throw, which also ends the chain.
    F2RunSql();
    if (!Confirm(QStringLiteral("SQL Çalıştırıldı, Rapor Şablonu Oluşturulacaktır ; Devam Edilsin mi ?")))
        return;
    F3MakeTemplate();
    if (!Confirm(QStringLiteral("Rapor Tasarımı Tamamlandı , Rapor Örneğini Görmek İster misiniz ?")))
        return;
    F4ShowReport();
    ShowInfo(QStringLiteral("Gerekli Değişiklikleri Yaptıktan Sonra Tasarımı Kaydetmeyi Unutmayınız"));
}

} // namespace kb::reports
