/*
 * A screen that shows a text report's lines and lets the user save, reopen, print, mail or change
 * the font of them. The F1 to F9 toolbar buttons and keys share the same slots. Printing goes
 * either through a print dialog and PrintReportLines, or raw through SpoolToPrinter with the page
 * header lines of the last text report. Fonts and print settings are read from and written to the
 * station's Printer parameters, and a file-scope pointer lets other code reach the screen most
 * recently opened.
 */
#include "reports/TFCikti.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "reports/RawPrinting.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportTexts.h"
#include "reports/TFDosCikti.h"
#include "reports/TFPrnSetup.h"
#include "reports/TemplateFiles.h"
#include "reports/WindowsPrintLayout.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"
#include "users/FormOpening.h"
#include "i18n/NamedLabel.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace kb {
namespace {

// Each constructor sets this, and only the destructor of the screen it points to clears it, so an
// older screen closing leaves a newer one current.
TFCikti* openScreen = nullptr;

const QString kPrinter = QStringLiteral("Printer");

QString printerParam(const QString& key, const QString& defaultValue)
{
    return GetStationParam(kPrinter, key, defaultValue);
}

QLineEdit* smallBox(const QString& name)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setMaximumWidth(40);
    return box;
}

// An empty subject or body is left out of the query entirely.
QUrl mailUrl(const QString& subject, const QString& body)
{
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery query;
    if (!subject.isEmpty())
        query.addQueryItem(QStringLiteral("subject"), subject);
    if (!body.isEmpty())
        query.addQueryItem(QStringLiteral("body"), body);
    url.setQuery(query);
    return url;
}

} // namespace

// Replaceable hooks; the default print dialog is parented to the current screen and counts only
// Accepted as a go-ahead.
std::function<bool(QPrinter&)> TFCikti::printerSetup = [](QPrinter& printer) {
    QPrintDialog dialog(&printer, TFCikti::current());
    return dialog.exec() == QDialog::Accepted;
};

// A cancelled font dialog gives nullopt, so changeFont keeps the current font.
std::function<std::optional<QFont>(const QFont&, QWidget*)> TFCikti::chooseFont = [](const QFont& initial, QWidget* parent) {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, initial, parent);
    return chosen ? std::optional<QFont>(font) : std::nullopt;
};

TFCikti::TFCikti(const QString& caption, const QStringList& lines, QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FCikti"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Rapor Çiktisi") : caption);

    toolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each toolbar action calls the given slot on this screen and carries the given object name.
    const auto button = [this](const QString& name, const QString& text, void (TFCikti::*slot)()) {
        QAction* action = toolBar->addAction(text, this, slot);
        action->setObjectName(name);
    };
    button(QStringLiteral("btnKaydet"), QStringLiteral("F1 : Kaydet"), &TFCikti::save);
    button(QStringLiteral("btnBuyut"), QStringLiteral("F2 : Büyüt"), &TFCikti::changeFont);
    button(QStringLiteral("btnAc"), QStringLiteral("F3 : Aç"), &TFCikti::openTextFile);
    button(QStringLiteral("btnGrafik"), QStringLiteral("F4 : Grafik"), &TFCikti::printWindows);
    button(QStringLiteral("btnText"), QStringLiteral("F5 : Text"), &TFCikti::printRaw);
    button(QStringLiteral("SendMail1"), QStringLiteral("F7 EMail..."), &TFCikti::sendMail);
    button(QStringLiteral("btnAyarlar"), QStringLiteral("F8 : Ayarlar"), &TFCikti::openSettings);
    toolBar->addAction(QStringLiteral("F9 : Kapat"), this, &QWidget::close)->setObjectName(QStringLiteral("btnKapat"));
    // The filter lets a double-click on the toolbar show the line count.
    toolBar->installEventFilter(this);

    auto* printGroup = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"));
    printGroup->setObjectName(QStringLiteral("GroupBox1"));
    ESS = smallBox(QStringLiteral("ESS"));
    EFB = smallBox(QStringLiteral("EFB"));
    auto* groupLayout = new QHBoxLayout(printGroup);
    groupLayout->setContentsMargins(6, 2, 6, 2);
    groupLayout->addWidget(namedLabel(QStringLiteral("Satır"), "lblSatir"));
    groupLayout->addWidget(ESS);
    groupLayout->addWidget(namedLabel(QStringLiteral("Font"), "lblFont"));
    groupLayout->addWidget(EFB);

    auto* top = new QHBoxLayout;
    top->addWidget(toolBar, 1);
    top->addWidget(printGroup);

    M = new QTextEdit;
    M->setObjectName(QStringLiteral("M"));
    M->setToolTip(QStringLiteral("Sag tus menüsü ile fontu degistirebilirsiniz."));
    M->setLineWrapMode(QTextEdit::NoWrap);
    M->setAcceptRichText(false);
    M->setPlainText(lines.join(QLatin1Char('\n')));
    popupMenu = new QMenu(this);
    popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    popupMenu->addAction(QStringLiteral("Fontu Degistir"), this, &TFCikti::changeFont);
    M->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(M, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu->exec(M->mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(M, 1);
    resize(900, 600);

    refreshFromSettings();
    // The text can be edited unless FSDM says screen output is locked. Save and print use the
    // edited text, since lines() reads the editor.
    M->setReadOnly(FSDM && FSDM->ScreenOutputLocked);
    M->setFocus();
    openScreen = this;
}

TFCikti::~TFCikti()
{
    if (openScreen == this)
        openScreen = nullptr;
}

TFCikti* TFCikti::current() { return openScreen; }

// A trailing newline yields a final empty line.
QStringList TFCikti::lines() const { return M->toPlainText().split(QLatin1Char('\n')); }

void TFCikti::refreshFromSettings()
{
    // The two print boxes show the stored line count and font size, 75 and 9 when none is stored;
    // printing reads them back as typed.
    ESS->setText(printerParam(QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("75")));
    EFB->setText(printerParam(QStringLiteral("Windows Çıktısındaki Font Büyüklüğü"), QStringLiteral("9")));
    bool isNumber = false;
    int size = printerParam(QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("9")).toInt(&isNumber);
    // A stored size that is not a number, or is not positive, falls back to 9.
    if (!isNumber || size <= 0)
        size = 9;
    QFont font(printerParam(QStringLiteral("Ekran Çıktı Font Adı"), QStringLiteral("Courier")), size);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    M->setFont(font);
}

void TFCikti::save()
{
    QString path = ui().chooseSaveFile(QString(), AppFolder(QStringLiteral("Text")), QStringLiteral("Text (*.txt)"));
    if (path.isEmpty())
        return;
    // Only a name without a suffix gets ".TXT": "rapor" is saved as "rapor.TXT".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".TXT");
    // When the question returns false, nothing is written.
    if (!AskYesNoCancel(path + QLatin1Char(' ') + Translated(QStringLiteral("Kaydedilsin mi ?"))))
        return;
    if (!reports::WriteTextLines(path, lines()))
        ShowError(path + QStringLiteral(": the file cannot be written."));
}

void TFCikti::changeFont()
{
    const std::optional<QFont> font = chooseFont(M->font(), this);
    if (!font)
        return;
    M->setFont(*font);
    // The chosen family and point size become the station's screen font, so the next screen starts
    // with them.
    SetStationParam(kPrinter, QStringLiteral("Ekran Çıktı Font Adı"), font->family());
    SetStationParam(kPrinter, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QString::number(font->pointSize()));
}

void TFCikti::openTextFile()
{
    const QString path = ui().chooseOpenFile(QString(), AppFolder(QStringLiteral("Text")), QStringLiteral("Text (*.txt);;* (*)"));
    if (path.isEmpty())
        return;
    const std::optional<QStringList> read = reports::ReadTextLines(path);
    // An unreadable file leaves the editor's text as it was; a readable one replaces it whole.
    if (!read) {
        ShowError(path + QStringLiteral(": the file cannot be read."));
        return;
    }
    M->setPlainText(read->join(QLatin1Char('\n')));
}

void TFCikti::printWindows()
{
    QPrinter printer(QPrinter::HighResolution);
    // A refused print dialog prints nothing.
    if (!printerSetup(printer))
        return;
    printLines(printer);
}

void TFCikti::printLines(QPrinter& printer)
{
    const QStringList report = lines();
    const reports::WindowsPrintSettings settings = reports::WindowsPrintSettings::read(ESS->text(), EFB->text());
    // OrientationQuestion may ask to turn the page; a yes flips the printer's orientation before
    // any page is laid out.
    bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    if (const std::optional<QString> question = reports::OrientationQuestion(report, landscape, settings);
        question && AskYesNoCancel(*question)) {
        landscape = !landscape;
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // With this setting the editor's own document is printed as shown, skipping the line layout
    // and the page length.
    if (settings.printFromTextControl) {
        printer.setDocName(QStringLiteral("Ekrandan Yazıcıya"));
        M->print(&printer);
        return;
    }
    printer.setDocName(windowTitle());
    // The page length depends on the lines-per-page setting and on the orientation chosen above.
    const int pageLength = reports::FirstPageLength(settings.linesPerPage, landscape);
    if (!reports::PrintReportLines(printer, reports::LayoutWindowsPrint(report, pageLength, ProgramKind), settings))
        ShowError(QStringLiteral("The printer could not be started: ") + printer.printerName());
}

void TFCikti::printRaw()
{
    const std::optional<QString> printer = TFDosCikti::choose();
    // Raw printing gets the two header lines of the last text report, which it repeats on every
    // page; a cancelled choice prints nothing.
    if (printer)
        SpoolToPrinter(lines(), PageHeaderLine1, PageHeaderLine2, *printer);
}

void TFCikti::sendMail()
{
    // The mail carries the window title as its subject and the whole text as its body.
    if (!QDesktopServices::openUrl(mailUrl(windowTitle(), M->toPlainText())))
        ShowError(QStringLiteral("No e-mail program could take the report."));
}

void TFCikti::openSettings()
{
    users::ShowFormModal(TFPrnSetup::formClass(), 0);
}

void TFCikti::showLineCount()
{
    // A stored raw line count that is not a number reads as 0.
    const int rawLines = printerParam(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55")).toInt();
    ShowInfo(reports::LineCountText(int(lines().size()), rawLines));
}

void TFCikti::keyPressEvent(QKeyEvent* event)
{
    // Alt combinations go to the base form untouched.
    if (event->modifiers() & Qt::AltModifier) {
        TFormML::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F1: save(); break;
    case Qt::Key_F2: changeFont(); break;
    case Qt::Key_F3: openTextFile(); break;
    case Qt::Key_F4: printWindows(); break;
    case Qt::Key_F5: printRaw(); break;
    case Qt::Key_F6: ShowInfo(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz")); break;
    // Unlike the toolbar's F7 button, the key opens an empty mail without the report.
    case Qt::Key_F7:
        if (!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:"))))
            ShowError(QStringLiteral("No e-mail program could be opened."));
        break;
    case Qt::Key_F8: openSettings(); break;
    case Qt::Key_F9: close(); break;
    // Keys not handled here go to the base form and are not accepted by this screen.
    default: TFormML::keyPressEvent(event); return;
    }
    event->accept();
}

bool TFCikti::eventFilter(QObject* watched, QEvent* event)
{
    // Only double-clicks on the toolbar are taken here; all other events pass to the base filter.
    if (watched == toolBar && event->type() == QEvent::MouseButtonDblClick) {
        showLineCount();
        return true;
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace kb
