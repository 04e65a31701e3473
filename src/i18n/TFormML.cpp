/*
 * A dialog base that adds label double-click handling, translation on show and Ctrl+Alt shortcuts.
 * Two static hooks, empty unless set elsewhere, open a rights editor and remove the form's tab.
 */
#include "i18n/TFormML.h"

#include "i18n/FormTranslator.h"
#include "i18n/LabelDoubleClick.h"
#include "i18n/TranslationEditor.h"
#include "session/TFSDM.h"

#include <QKeyEvent>

namespace kb {

std::function<void(QWidget& form)> TFormML::openRightsEditor;
std::function<void(QWidget& form)> TFormML::removeFormTab;

TFormML::TFormML(QWidget* parent) : QDialog(parent) {}

void TFormML::showEvent(QShowEvent* event)
{
    // The labels exist only once the derived form has built itself.
    if (!labelsReady_) {
        InstallLabelDoubleClick(this);
        labelsReady_ = true;
    }
    // Translated on every show while translatedWhenShown_ holds, so a language switch reaches
    // forms already made.
    if (FSDM && translatedWhenShown_)
        TranslateForm(this, FSDM->LanguageCode);
    QDialog::showEvent(event);
}

void TFormML::keyReleaseEvent(QKeyEvent* event)
{
    // Only exactly Ctrl+Alt counts; with Shift or another modifier added, the keys pass on.
    if (event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
        if (event->key() == Qt::Key_L) {
            OpenTranslationEditor(this);
            return;
        }
        if (event->key() == Qt::Key_Y && openRightsEditor) {
            openRightsEditor(*this);
            return;
        }
    }
    QDialog::keyReleaseEvent(event);
}

void TFormML::closeEvent(QCloseEvent* event)
{
    if (removeFormTab)
        removeFormTab(*this);
    QDialog::closeEvent(event);
}

} // namespace kb
