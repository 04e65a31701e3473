/*
 * Runs one help window shared by the dialogs. instance builds it once. showFor loads the manual
 * from the Help folder plus the dialog name, and the user notes from the same path plus "Ek". The
 * manual stays read only until the context-menu command makes it writable. "Kaydet" writes both
 * files after a question, while "&Close" writes only changed notes. Both paths come from the name
 * given to the latest showFor.
 */
#include "reports/TFHelp.h"

#include "core/ProgramFolder.h"
#include "reports/TemplateFiles.h"
#include "session/Messages.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kb {
namespace {

// A missing or unreadable file reads as empty text, so a dialog without help shows empty pages.
QString fileText(const QString& path)
{
    const std::optional<QStringList> lines = reports::ReadTextLines(path);
    return lines ? lines->join(QLatin1Char('\n')) : QString();
}

QPlainTextEdit* page(const QString& name)
{
    auto* text = new QPlainTextEdit;
    text->setObjectName(name);
    return text;
}

} // namespace

TFHelp::TFHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("Help"));
    lblFormName = new QLabel;
    lblFormName->setObjectName(QStringLiteral("lblFormName"));
    HelpText = page(QStringLiteral("HelpText"));
    KullaniciText = page(QStringLiteral("KullaniciText"));
    pages = new QTabWidget;
    pages->addTab(HelpText, QStringLiteral("Manual"));
    pages->addTab(KullaniciText, QStringLiteral("User Notes"));
    btnClose = new QPushButton(QStringLiteral("&Close"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With auto-default off, Close is not pressed by Enter, which would save and hide the window.
    btnClose->setAutoDefault(false);

    auto* save = new QAction(QStringLiteral("Kaydet"), this);
    auto* writable = new QAction(QStringLiteral("Yazılabilir Yap"), this);
    // One save action and one writable action are shared by both pages and shown in their context
    // menus.
    for (QPlainTextEdit* text : {HelpText, KullaniciText}) {
        text->setContextMenuPolicy(Qt::ActionsContextMenu);
        text->addAction(save);
        text->addAction(writable);
    }
    connect(save, &QAction::triggered, this, &TFHelp::saveBoth);
    connect(writable, &QAction::triggered, this, &TFHelp::makeWritable);
    connect(btnClose, &QPushButton::clicked, this, &TFHelp::closeSaving);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFormName);
    layout->addWidget(pages, 1);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    resize(520, 400);
}

TFHelp& TFHelp::instance()
{
    // The window is created on the first call with no parent and is never deleted; every later
    // call returns the same one.
    static TFHelp* help = new TFHelp;
    return *help;
}

QString TFHelp::helpPath() const { return AppFolder(QStringLiteral("Help")) + dialogName_; }

QString TFHelp::notesPath() const { return helpPath() + QStringLiteral("Ek"); }

void TFHelp::showFor(const QString& dialogName)
{
    dialogName_ = dialogName;
    lblFormName->setText(dialogName);
    // Each showFor puts the manual back to read only, even if it was made writable for an earlier
    // dialog.
    HelpText->setReadOnly(true);
    HelpText->setPlainText(fileText(helpPath()));
    KullaniciText->setPlainText(fileText(notesPath()));
    // The notes are marked unmodified after loading, so closeSaving asks only about edits made
    // since.
    KullaniciText->document()->setModified(false);
    show();
    raise();
}

void TFHelp::makeWritable() { HelpText->setReadOnly(false); }

void TFHelp::saveFiles(bool manualToo)
{
    const auto write = [](const QString& path, QPlainTextEdit* text) {
        // Each text line is written as one file line. A failed write is reported with its path,
        // and the notes are still written after a failed manual.
        if (!reports::WriteTextLines(path, text->toPlainText().split(QLatin1Char('\n'))))
            ShowError(path + QStringLiteral(": the file cannot be written."));
    };
    if (manualToo)
        write(helpPath(), HelpText);
    write(notesPath(), KullaniciText);
    // The notes count as saved, so a later Close does not ask again.
    KullaniciText->document()->setModified(false);
}

void TFHelp::saveBoth()
{
    // The manual is written too, whether or not it was made writable.
    if (AskYesNoCancel(Translated(QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?"))))
        saveFiles(true);
}

void TFHelp::closeSaving()
{
    // Unchanged notes close without a question; any answer but yes keeps the window open and saves
    // nothing.
    if (KullaniciText->document()->isModified()) {
        if (!AskYesNoCancel(Translated(
                QStringLiteral("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?"))))
            return;
        saveFiles(false);
    }
    hide();
}

} // namespace kb
