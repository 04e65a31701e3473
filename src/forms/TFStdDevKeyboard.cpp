// The standard form's keyboard: it sees the keys before its controls do.
#include "forms/TFStdDev.h"

#include "app/Messages.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace kb::forms {

void TFStdDev::keyPressEvent(QKeyEvent* event)
{
    if (!keyPreview(*event))
        QDialog::keyPressEvent(event);
}

// The form sees the keys before its controls do.
bool TFStdDev::keyPreview(QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event.key();
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        switch (controller_.escapeEffect()) {
        case EscapeEffect::CloseForm:
            close();
            break;
        case EscapeEffect::BackToList:
            showPage(FormPage::List);
            break;
        case EscapeEffect::Nothing:
            break;
        }
        return true;
    }
    if (mods == (Qt::ShiftModifier | Qt::ControlModifier) && (key == Qt::Key_F12 || key == Qt::Key_F11)) {
        ShowNotYetAvailable(key == Qt::Key_F12 ? QStringLiteral("Calc.Exe") : QStringLiteral("Rehber"));
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete)
        return true;
    if (mods == Qt::ControlModifier && key == Qt::Key_Insert && currentPage() == FormPage::Record) {
        static const QStringList excluded = {QStringLiteral("FAdisyon"), QStringLiteral("FMuhFisi"), QStringLiteral("FStokFis"),
                                             QStringLiteral("FFaturaT"), QStringLiteral("FSiparis"), QStringLiteral("FUretimTalep")};
        if (!excluded.contains(objectName()))
            runGuarded([this] { controller_.SaveAndNew(); });
        return true;
    }
    if (mods == Qt::NoModifier && currentPage() == FormPage::List && (key == Qt::Key_Home || key == Qt::Key_End)) {
        runGuarded([this, key] { key == Qt::Key_Home ? controller_.First() : controller_.Last(); });
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (currentPage() == FormPage::List) {
            controller_.refreshRecordCounter();
            return false;
        }
        // Outside grids and memos Enter moves on to the next control.
        QWidget* focused = QApplication::focusWidget();
        if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused)) {
            focusNextChild();
            return true;
        }
    }
    return false;
}

} // namespace kb::forms
