/*
 * Picks and runs banded report designs, the .fr3 files in sources_.folder. It runs the selected
 * one on screen or on a printer over the bound data sets. For users of level 5 and above it also
 * copies, deletes, renames, designs and creates designs, and downloads or uploads the folder by
 * FTP. Each action runs inside data::RunShowingErrors and then calls refresh, which rebuilds the
 * list and keeps the selection by name. Every run creates a TFFastReport3 host and binds the data
 * sets to numbered slots.
 */
#include "reports/TFRaporSec.h"

#include "banded/DefaultDesign.h"
#include "banded/FastReportRuns.h"
#include "banded/Fr3File.h"
#include "banded/TFFastReport3.h"
#include "comms/FtpSettings.h"
#include "comms/FtpUpdate.h"
#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "grid/GridTableView.h"
#include "reports/PrintQueues.h"
#include "reports/ReportPickerFiles.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "i18n/NamedLabel.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb {
namespace {

QPushButton* button(const char* name, const QString& caption)
{
    auto* made = new QPushButton(caption);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

// The key holds the computer's name, so each computer keeps its own fixed printer.
QString printerKey() { return ComputerName() + QStringLiteral(" Std Yazıcı"); }

} // namespace

TFRaporSec::TFRaporSec(const Sources& sources, QWidget* parent) : TFormML(parent), sources_(sources)
{
    setObjectName(QStringLiteral("FRaporSec"));
    setWindowTitle(QStringLiteral("Rapor Seç"));
    FileList = new QListWidget;
    FileList->setObjectName(QStringLiteral("FileList"));
    PrinterBox = new QComboBox;
    PrinterBox->setObjectName(QStringLiteral("PrinterBox"));
    PrinterBox->setEditable(true);
    // The box is editable, so a printer missing from the system queues can be typed.
    PrinterBox->addItems(reports::SystemPrintQueues().names);
    btnEkran = button("btnEkran", QStringLiteral("&Ekran"));
    btnEkran->setDefault(true);
    btnYazici = button("btnYazici", QStringLiteral("&Yazıcı"));
    btnSabitle = button("btnSabitle", QStringLiteral("Seçilen Yazıcıyı Sabitle"));
    btnUpload = button("btnUpload", QStringLiteral("&Upload"));
    btnGuncelle = button("btnGuncelle", QStringLiteral("Güncelle"));
    btnAdDegistir = button("btnAdDegistir", QStringLiteral("&Ad Değiştir"));
    btnSil = button("btnSil", QStringLiteral("Rapor Sil"));
    btnKopyala = button("btnKopyala", QStringLiteral("K&opyala"));
    btnTasarla = button("btnTasarla", QStringLiteral("&Tasarla"));
    btnYeni = button("btnYeni", QStringLiteral("Yeni Rapor"));

    auto* run = new QHBoxLayout;
    run->addWidget(namedLabel(QStringLiteral("Yazıcı :"), "lblYazici"));
    run->addWidget(PrinterBox, 1);
    run->addWidget(btnSabitle);
    auto* runButtons = new QHBoxLayout;
    runButtons->addWidget(btnEkran);
    runButtons->addWidget(btnYazici);
    runButtons->addStretch();
    DesignPanel = new QWidget;
    DesignPanel->setObjectName(QStringLiteral("DesignPanel"));
    auto* design = new QGridLayout(DesignPanel);
    design->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    // Four columns: seven buttons fill the first row with four and the second with three
    // (positions 4 to 6 give row 1, columns 0 to 2).
    for (QPushButton* b : {btnTasarla, btnYeni, btnKopyala, btnAdDegistir, btnSil, btnGuncelle, btnUpload}) {
        design->addWidget(b, at / 4, at % 4);
        ++at;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FileList, 1);
    layout->addLayout(run);
    layout->addLayout(runButtons);
    layout->addWidget(DesignPanel);
    resize(460, 420);

    connect(btnEkran, &QPushButton::clicked, this, [this] { runForRows(false); });
    connect(FileList, &QListWidget::itemActivated, this, [this] { runForRows(false); });
    connect(btnYazici, &QPushButton::clicked, this, [this] { runForRows(true); });
    connect(btnSabitle, &QPushButton::clicked, this, [this] { keepPrinter(); });
    connect(btnKopyala, &QPushButton::clicked, this, [this] { copyDesign(); });
    connect(btnSil, &QPushButton::clicked, this, [this] { deleteDesign(); });
    connect(btnAdDegistir, &QPushButton::clicked, this, [this] { renameDesign(); });
    connect(btnTasarla, &QPushButton::clicked, this, [this] { designSelected(); });
    connect(btnYeni, &QPushButton::clicked, this, [this] { newDesign(); });
    connect(btnGuncelle, &QPushButton::clicked, this, [this] { update(); });
    connect(btnUpload, &QPushButton::clicked, this, [this] { upload(); });
    // The list is filled once here; showing the dialog again does not reread the folder.
    refresh();
}

void TFRaporSec::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    // The printer fixed for this computer is restored on each show; an empty value leaves the box
    // as it is.
    const QString kept = GetStationParam(QStringLiteral("StdPrinter"), printerKey(), QString());
    if (!kept.isEmpty())
        PrinterBox->setCurrentText(kept);
    const bool designer = FSDM && FSDM->UserLevel >= 5;
    // The size changes only when visibility flips. Hiding the panel shrinks the window by its
    // height instead of leaving the space empty.
    if (DesignPanel->isVisible() != designer) {
        DesignPanel->setVisible(designer);
        if (!designer)
            resize(width(), height() - DesignPanel->sizeHint().height());
    }
    FileList->setFocus();
}

QStringList TFRaporSec::designs() const
{
    QStringList names;
    for (int i = 0; i < FileList->count(); ++i)
        names << FileList->item(i)->text();
    return names;
}

void TFRaporSec::selectDesign(const QString& fileName)
{
    const QList<QListWidgetItem*> found = FileList->findItems(fileName, Qt::MatchExactly);
    // value(0) is null when the name is not listed, which clears the current item.
    FileList->setCurrentItem(found.value(0));
}

QString TFRaporSec::selectedPath() const
{
    const QListWidgetItem* item = FileList->currentItem();
    // The folder is joined without a separator, so sources_.folder has to end with one.
    return item ? sources_.folder + item->text() : QString();
}

void TFRaporSec::refresh()
{
    // The selection is remembered by name, because clear deletes the items.
    const QString current = FileList->currentItem() ? FileList->currentItem()->text() : QString();
    FileList->clear();
    const QDir folder(sources_.folder);
    // Three spellings of the extension are matched, and the list is sorted by name regardless of
    // case.
    FileList->addItems(folder.entryList({QStringLiteral("*.fr3"), QStringLiteral("*.FR3"), QStringLiteral("*.Fr3")},
                                        QDir::Files, QDir::Name | QDir::IgnoreCase));
    selectDesign(current);
    // When the remembered design is gone, the first one is selected.
    if (!FileList->currentItem() && FileList->count() > 0)
        FileList->setCurrentRow(0);
}

void TFRaporSec::runForRows(bool print)
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    data::RunShowingErrors([&] {
        QList<int> rows = sources_.list ? sources_.list->selectedRecords() : QList<int>();
        // With at most one selected record and an active main set, the report runs for the current
        // record. recNo is 1-based, so recNo 5 gives row 4, and max keeps row 0 as the lowest.
        if (rows.size() <= 1 && sources_.main && sources_.main->active())
            rows = {std::max(0, sources_.main->recNo() - 1)};
        // Row -1 runs the report once without moving any record.
        if (rows.isEmpty())
            rows = {-1};  // no list: the report once, over what is bound
        for (int row : rows) {
            if (row >= 0 && sources_.main && sources_.main->active()) {
                if (sources_.detail)
                    sources_.detail->close();
                // Rows are 0-based and recNo is 1-based, so row 4 moves to record 5; the detail
                // set is closed before the move.
                sources_.main->setRecNo(row + 1);
            }
            // A fresh host for each row, so every record gets its own preview or print job.
            banded::TFFastReport3 host;
            host.bind(1, sources_.main);
            host.bind(2, sources_.detail);
            host.bind(3, sources_.third);
            host.bind(4, sources_.balance);
            host.loadFromFile(path);
            banded::ApplyReportContext(host);
            if (print) {
                // The printer name is trimmed, and a blank name passes true as print's second
                // argument.
                host.printerName = PrinterBox->currentText().trimmed();
                banded::fastReportView().print(host, host.printerName.isEmpty());
            } else {
                banded::fastReportView().preview(host);
            }
        }
    });
}

// The text is stored as it is, blank included; showEvent ignores a blank value.
void TFRaporSec::keepPrinter() { SetStationParam(QStringLiteral("StdPrinter"), printerKey(), PrinterBox->currentText()); }

void TFRaporSec::copyDesign()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // The list is refreshed even when the copy fails, so it matches the folder.
    data::RunShowingErrors([&] { reports::CopyReportFile(path); });
    refresh();
}

void TFRaporSec::deleteDesign()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    // Any answer but Yes stops; the file is moved to the bin and not deleted outright.
    if (ui().askYesNoCancel(QDir::toNativeSeparators(path) + Translated(QStringLiteral(" Silinecektir; Emin misiniz?")))
        != YesNoCancel::Yes)
        return;
    data::RunShowingErrors([&] { reports::MoveReportToBin(path); });
    refresh();
}

void TFRaporSec::renameDesign()
{
    const QListWidgetItem* item = FileList->currentItem();
    if (!item)
        return;
    const QString current = item->text();
    const std::optional<QString> answer =
        ui().askText(QStringLiteral("Vosku"), Translated(QStringLiteral("Yeni adı")), current, false);
    // A cancelled, blank or unchanged name does nothing.
    if (!answer || answer->trimmed().isEmpty() || *answer == current)
        return;
    QString renamed;
    // renamed stays empty when the rename throws, so the selection then follows refresh's rule.
    data::RunShowingErrors([&] { renamed = QFileInfo(reports::RenameReportFile(sources_.folder + current, *answer)).fileName(); });
    refresh();
    if (!renamed.isEmpty())
        selectDesign(renamed);
}

void TFRaporSec::designSelected()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    data::RunShowingErrors([&] {
        banded::TFFastReport3 host;
        host.bind(1, sources_.main);
        host.bind(2, sources_.detail);
        host.loadFromFile(path);
        // Only slots 1 and 2 are bound for design, and the designer opens only after its password.
        banded::DesignAfterPassword(host);
    });
    refresh();
}

void TFRaporSec::newDesign()
{
    const std::optional<QString> name =
        ui().askText(QStringLiteral("Vosku"), Translated(QStringLiteral("Yeni adı")), QStringLiteral("Yeni Rapor.FR3"), false);
    if (!name || name->trimmed().isEmpty())
        return;
    data::RunShowingErrors([&] {
        // fileName() drops any folder part of the typed name, so the new design always lands in
        // sources_.folder; "a/b/Stok" becomes "Stok.FR3".
        const QString fileName = QFileInfo(name->trimmed()).fileName();
        const QString path = sources_.folder + (QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".FR3") : fileName);
        // An existing name throws a UserError, which RunShowingErrors shows, and nothing is
        // written.
        if (QFileInfo::exists(path))
            throw UserError(QStringLiteral("Bu adda bir rapor var: ") + QDir::toNativeSeparators(path));
        banded::TFFastReport3 host;
        host.bind(1, sources_.main);
        host.bind(2, sources_.detail);
        host.fr = banded::DefaultDesign();
        host.fileName = path;
        // The default design is saved before the designer opens, so the file exists however the
        // designer is left.
        host.saveToFile(path);
        banded::fastReportView().design(host);
    });
    refresh();
}

QString TFRaporSec::relativeFolder() const
{
    // The folder relative to the program folder serves as both the remote and the local path in
    // FTP calls.
    return QDir(programFolder()).relativeFilePath(sources_.folder);
}

void TFRaporSec::update()
{
    data::RunShowingErrors([&] { comms::FtpDownloadFolder(relativeFolder(), relativeFolder()); });
    refresh();
}

void TFRaporSec::upload()
{
    const QListWidgetItem* item = FileList->currentItem();
    if (!item)
        return;
    const std::optional<QString> code =
        ui().askText(QStringLiteral("Vosku"), Translated(QStringLiteral("ftp upload şifresi")), QString(), true);
    const QString expected = comms::FtpUploadCode();
    // A cancelled prompt, a missing upload code or a wrong code returns silently.
    if (!code || expected.isEmpty() || *code != expected)
        return;
    // The remote file path joins folder and name with a backslash.
    data::RunShowingErrors([&] { comms::FtpUploadFiles(relativeFolder() + QLatin1Char('\\') + item->text(), relativeFolder()); });
    refresh();
}

} // namespace kb
