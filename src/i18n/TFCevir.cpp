/*
 * A dialog that sends a typed text to the web translation service. The constructor builds and lays
 * out the widgets and wires the buttons, and instance keeps one shared dialog. loadLanguages fills
 * both language lists from the store's LANGCODE table. Translate passes the chosen codes and the
 * text to RequestTranslation and steps the progress bar while the request waits.
 */
#include "i18n/TFCevir.h"

#include "data/ParameterStore.h"
#include "data/dataset/DataSetError.h"
#include "i18n/GeorgianFont.h"
#include "i18n/OnlineTranslation.h"
#include "i18n/SentenceStore.h"
#include "i18n/SetupStore.h"
#include "session/Messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kb {
namespace {

constexpr int kProgressSteps = 1000;

QComboBox* languageList(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    // Editable, so a code missing from the store can still be typed.
    list->setEditable(true);
    return list;
}

} // namespace

TFCevir::TFCevir(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FCevir"));
    setWindowTitle(QStringLiteral("Translate by Google"));

    cbFrom = languageList(this, "cbFrom");
    cbTo = languageList(this, "cbTo");
    mmoSource = new QPlainTextEdit(this);
    mmoSource->setObjectName(QStringLiteral("mmoSource"));
    mmoResult = new QPlainTextEdit(this);
    mmoResult->setObjectName(QStringLiteral("mmoResult"));
    btnTranslate = new QPushButton(QStringLiteral("Translate ->"), this);
    btnTranslate->setObjectName(QStringLiteral("btnTranslate"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // The bar's range matches the wrap used by Translate's progress step.
    ProgressBar->setRange(0, kProgressSteps);
    imgLogo = new QLabel(QStringLiteral("Translation service"), this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));

    auto* texts = new QGridLayout;
    texts->addWidget(cbFrom, 0, 0);
    texts->addWidget(cbTo, 0, 2);
    texts->addWidget(mmoSource, 1, 0);
    texts->addWidget(btnTranslate, 1, 1, Qt::AlignTop);
    texts->addWidget(mmoResult, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(imgLogo);
    bottom->addWidget(ProgressBar, 1);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts, 1);
    layout->addLayout(bottom);

    connect(btnTranslate, &QPushButton::clicked, this, &TFCevir::Translate);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);
    resize(640, 320);
}

TFCevir& TFCevir::instance()
{
    // Created on the first call without a parent and never deleted; later calls return the same
    // dialog.
    static TFCevir* dialog = new TFCevir;
    return *dialog;
}

void TFCevir::loadLanguages()
{
    QStringList codes;
    try {
        for (const i18n::SetupRow& row : i18n::setupRows(QStringLiteral("SELECT LANGCODE FROM LANGCODE ORDER BY LANGCODE")))
            codes.append(row.value(QStringLiteral("LANGCODE")).toString().toLower());
    } catch (const std::exception& error) {
        // A failing query leaves the lists empty but still keeps each list's chosen text.
        ReportStoreError(data::errorText(error));
    }
    for (QComboBox* list : {cbFrom, cbTo}) {
        const QString chosen = list->currentText();
        list->clear();
        list->addItems(codes);
        // The previous choice is put back after the reload, even when the new list lacks it.
        list->setCurrentText(chosen);
    }
}

void TFCevir::showEvent(QShowEvent* event)
{
    // Checked on every show, so the logo follows the setting.
    imgLogo->setVisible(GetParam(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), QStringLiteral("0"))
                        == QLatin1String("1"));
    // Only the target "ka" changes the result field's font, to GeorgianFontName()'s family.
    if (cbTo->currentText() == QLatin1String("ka")) {
        QFont font = mmoResult->font();
        font.setFamily(GeorgianFontName());
        mmoResult->setFont(font);
    }
    TFormML::showEvent(event);
}

void TFCevir::Translate()
{
    mmoResult->clear();
    ProgressBar->setValue(0);
    // Each wait round advances the bar by one, wrapping from 1000 back to 0.
    const auto step = [this] { ProgressBar->setValue((ProgressBar->value() + 1) % (kProgressSteps + 1)); };
    try {
        mmoResult->setPlainText(
            RequestTranslation(mmoSource->toPlainText(), cbFrom->currentText(), cbTo->currentText(), step));
    } catch (const std::exception& error) {
        // A missing source or target language arrives here as the user's message and is shown as
        // an error.
        ShowError(data::errorText(error));
    }
}

} // namespace kb
