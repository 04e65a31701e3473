/*
 * Connects the filter dialog's buttons and tabs and carries out what they ask. This covers running
 * the report, adding it to the user menu, opening its rights, and fetching or sending the report
 * and its FR3 design over FTP. It also covers switching to the design page and saving the report
 * file. open() prepares a dialog and runs it modally with QueryFilterDialogOpen raised while it
 * runs. Work that can fail runs inside data::RunShowingErrors, and done() clears the shared query
 * report filter however the dialog ends.
 */
#include "reports/TFFilitre.h"

#include "banded/FastReportRuns.h"
#include "comms/FtpSettings.h"
#include "comms/FtpUpdate.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/dataset/DataSetError.h"
#include "forms/FormHooks.h"
#include "forms/TableForms.h"
#include "reports/QueryReportFilterRun.h"
#include "reports/QueryReportRun.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace kb {
namespace {

const QString kTitle = QStringLiteral("Sorgu");
const QString kLinesSection = QStringLiteral("Printer");
const QString kLinesKey = QStringLiteral("Windows Çıktısında Satır Sayısı");

// The report file's statement runs as it is written, unchecked: changing it
// needs the level that may give statements of its own.
bool mayChangeStatements() { return FSDM && FSDM->UserLevel == 7; }

// Kinds 0, 1, 3 and 5 (Ekran I, Ekran II, Dosyaya Ekle, XML Oluştur) are the ones for which the
// lines-per-page box is stored and read back.
bool isTextKind(int kind) { return kind == 0 || kind == 1 || kind == 3 || kind == 5; }

// Without a session object, both folders fall back to the fixed names RPR and FR3.
QString rprFolder() { return FSDM ? FSDM->RprFolder : QStringLiteral("RPR"); }
QString fr3Folder() { return FSDM ? FSDM->Fr3Folder : QStringLiteral("FR3"); }

} // namespace

void TFFilitre::open(const QString& fileName)
{
    TFFilitre dialog(fileName, QApplication::activeWindow());
    // A report file that cannot be read ends here, before the flag is raised.
    if (!dialog.prepare())
        return;
    QueryFilterDialogOpen = true;
    // The guard lowers the flag when open returns, including when exec() exits by an exception.
    const auto lower = qScopeGuard([] { QueryFilterDialogOpen = false; });
    dialog.exec();
}

void TFFilitre::connectActions()
{
    connect(Raporla, &QPushButton::clicked, this, [this] {
        // One button runs the report on page 0 and saves the report file on page 1; pageChanged
        // switches its caption to match.
        if (PageControl->currentIndex() == 1)
            saveDesign();
        else
            runReport();
    });
    connect(Vazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { addToMenu(); });
    connect(BDizayn, &QPushButton::clicked, this, [this] { designReport(); });
    connect(BtnYetkiler, &QPushButton::clicked, this, [this] { openRights(); });
    connect(BtnGuncelle, &QPushButton::clicked, this, [this] { updateFromServer(); });
    connect(BtnUpload, &QPushButton::clicked, this, [this] { uploadToServer(); });
    for (int i = 0; i < RowCount; ++i)
        connect(BtnCopy[i], &QPushButton::clicked, this, [this, i] { copyFirstValue(i); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) { pageChanged(page); });
    // cb1 changes only how the design editor wraps lines on screen, not the text it saves.
    connect(cb1, &QCheckBox::toggled, this, [this](bool wrap) {
        MMTasarim->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
}

void TFFilitre::done(int result)
{
    // accept, reject and closing all end here, so the filter is cleared whichever way the dialog
    // ends.
    ClearQueryReportFilter();
    TFormML::done(result);
}

void TFFilitre::runReport()
{
    // checkedId() is -1 when no kind is checked, and max turns that into 0, which is Ekran I.
    const int kind = std::max(0, OutputKinds->checkedId());
    if (isTextKind(kind))
        SetStationParam(kLinesSection, kLinesKey, ESS->text().trimmed());
    const QString title = reports::QueryReportTitle(report_.templateLines);
    // filter() is evaluated inside the lambda, so the run uses the boxes as they are at that
    // moment.
    data::RunShowingErrors([&] { RunFilteredQueryReport(fileName_, report_, filter(), kind, title); });
    if (isTextKind(kind))
        ESS->setText(GetStationParam(kLinesSection, kLinesKey, QStringLiteral("75")));
}

void TFFilitre::copyFirstValue(int row)
{
    EDegerS[row]->setText(EDeger[row]->text());
    EDegerS[row]->setFocus();
}

void TFFilitre::addToMenu()
{
    if (!Confirm(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklenecek ; Emin misiniz ?")))
        return;
    const QString menuFile = FSDM ? FSDM->MenuFile : QString();
    if (menuFile.isEmpty()) {
        ShowError(QStringLiteral("The user menu file is not set."));
        return;
    }
    QString title = reports::QueryReportTitle(report_.templateLines);
    title.replace(QLatin1Char('='), QLatin1Char('-'));  // the menu line is "caption=file"
    // A missing or unreadable menu file starts as an empty list. The new line is appended without
    // a check, so adding the same report twice gives two lines.
    QStringList lines = reports::ReadTextLines(menuFile).value_or(QStringList());
    lines << (title.isEmpty() ? fileName_ : title) + QLatin1Char('=') + fileName_;
    // The menu file's folder is created first so that a new file can be written.
    QDir().mkpath(QFileInfo(menuFile).path());
    if (!reports::WriteTextLines(menuFile, lines)) {
        ShowError(menuFile + QStringLiteral(": the file cannot be written."));
        return;
    }
    ShowInfo(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi."));
}

void TFFilitre::openRights()
{
    data::RunShowingErrors([&] { forms::OpenFormRightsEditor(fileName_); });
}

void TFFilitre::updateFromServer()
{
    if (!Confirm(QStringLiteral("Dosya Vosku Bilişim sitesinden güncellenecek. Emin misiniz?")))
        return;
    const QString name = QFileInfo(filePath_).fileName();
    data::RunShowingErrors([&] {
        // The report and its FR3 design go in one ';'-separated list of backslash-joined paths,
        // such as "RPR\name;FR3\base.FR3".
        comms::FtpDownloadFiles(rprFolder() + QLatin1Char('\\') + name + QLatin1Char(';') + fr3Folder() + QLatin1Char('\\')
                                    + reports::QueryReportBaseName(name) + QStringLiteral(".FR3"),
                                QString());
    });
    // The design page is reloaded afterwards, whether or not the download raised an error.
    loadDesignPage();
}

void TFFilitre::uploadToServer()
{
    const std::optional<QString> code =
        ui().askText(QStringLiteral("Vosku"), Translated(QStringLiteral("ftp upload şifresi")), QString(), true);
    const QString expected = comms::FtpUploadCode();
    // A cancelled prompt, an empty expected code or a wrong code all return without a message.
    // With no expected code, the upload never runs.
    if (!code || expected.isEmpty() || *code != expected)
        return;
    const QString name = QFileInfo(filePath_).fileName();
    QString files = rprFolder() + QLatin1Char('\\') + name;
    const QString design = reports::QueryReportBaseName(name) + QStringLiteral(".FR3");
    // The FR3 design is added to the list only when it exists locally.
    if (QFileInfo::exists(banded::Fr3Path(design)))
        files += QLatin1Char(';') + fr3Folder() + QLatin1Char('\\') + design;
    data::RunShowingErrors([&] { comms::FtpUploadFiles(files, QString()); });
}

void TFFilitre::pageChanged(int page)
{
    if (page == 1) {
        // When the parameter is "1", the design page needs the system password. Refusing switches
        // back to page 0, which calls this handler again for page 0 before the error is shown.
        if (GetParam(QStringLiteral("Yetkilendirme"), QStringLiteral("Raporlama Sistemi Sifreli"), QStringLiteral("0"))
                == QLatin1String("1")
            && !users::AskSystemPassword()) {
            PageControl->setCurrentIndex(0);
            ShowError(QStringLiteral("Yetkili Değilsiniz. Bu Modulu Kullanamazsınız..."));
            return;
        }
        setWindowTitle(fileName_);
        // Users below level 7 see the file read-only, and saveDesign checks the level again.
        MMTasarim->setReadOnly(!mayChangeStatements());
        Raporla->setText(QStringLiteral("Kayde&t"));
        cb1->show();
        showMaximized();
        MMTasarim->setFocus();
        return;
    }
    setWindowTitle(kTitle);
    Raporla->setText(QStringLiteral("&Raporla"));
    cb1->hide();
    // Leaving the design page undoes the maximizing done when entering it.
    if (isMaximized())
        showNormal();
}

void TFFilitre::saveDesign()
{
    // This guards against a call from another page, although the button already routes by page.
    if (PageControl->currentIndex() != 1)
        return;
    if (!mayChangeStatements()) {
        ShowError(Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
        return;
    }
    if (!Confirm(QStringLiteral("Rapor Tasarımında Değişiklikleri kaydetmek İstiyor musunuz")))
        return;
    cb1->setChecked(false);
    if (!reports::WriteTextLines(filePath_, MMTasarim->toPlainText().split(QLatin1Char('\n')))) {
        ShowError(filePath_ + QStringLiteral(": the file cannot be written."));
        return;
    }
    ShowInfo(QStringLiteral("Yaptığınız Değişiklikler Kaydedildi."));
    // The dialog is prepared again from the saved file; the result of prepare() is not checked
    // here.
    prepare();
}

void TFFilitre::designReport()
{
    // Designing needs a session, a user level above 5 and the operation password. Any failed check
    // returns without a message.
    if (!FSDM || FSDM->UserLevel <= 5 || !users::AskOperationPassword(QStringLiteral("FR Rapor Tasarım")))
        return;
    data::RunShowingErrors([&] {
        const reports::FilteredQueryReport filtered =
            reports::ApplyQueryReportFilter(report_.sql, report_.templateLines, filter());
        // The statement is the report's SQL with the current boxes applied. The second argument is
        // true when the database is not SQL Server.
        banded::DesignQueryReport(fileName_, PrepareQueryReportSql(filtered.sql, !FSDM->IsSqlServer));
    });
}

} // namespace kb
