/*
 * Handles the filter dialog's keys and one click. Plain Enter moves focus on, or presses a focused
 * button. A click on the extra-where group opens the report designer after a password. Escape is
 * swallowed in the design editor. Up and Down in a row's value boxes step that row's value.
 * eventFilter hands each row's lower and upper value boxes to stepValue, which reads the field
 * chosen in that row and the report's template lines to decide between date stepping and a lookup
 * in the report's SQL.
 */
#include "reports/TFFilitre.h"

#include "data/RegionalFormats.h"
#include "reportdesign/ReportDesigner.h"
#include "reports/FilterValueStepping.h"
#include "users/PasswordPrompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kb {

// Enter moves to the next box as Tab does; on a button it presses it.
void TFFilitre::keyPressEvent(QKeyEvent* event)
{
    // Only Enter without modifiers is taken here; Shift+Enter and the like still reach TFormML.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (auto* pressed = qobject_cast<QPushButton*>(focusWidget()))
            pressed->click();
        else
            focusNextChild();
        // The event ends here, so TFormML never handles plain Enter itself.
        event->accept();
        return;
    }
    TFormML::keyPressEvent(event);
}

bool TFFilitre::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EkWhereGroup && event->type() == QEvent::MouseButtonPress) {
        // The designer runs statements: the same password as from the data forms.
        if (users::AskOperationPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
            reports::OpenReportDesignerOnFile(fileName_);
        // The press is consumed whether or not the password was right, so the group box never
        // reacts to it.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape in the report file's editor must not close the dialog over unsaved changes.
        if (watched == MMTasarim && key == Qt::Key_Escape)
            return true;
        // Each row has a lower box (EDeger) and an upper box (EDegerS), and each box has its own
        // caption label.
        for (int i = 0; i < RowCount; ++i) {
            if (watched == EDeger[i])
                return stepValue(i, EDeger[i], EDegerAdi[i], key);
            if (watched == EDegerS[i])
                return stepValue(i, EDegerS[i], EDegerSAdi[i], key);
        }
    }
    return TFormML::eventFilter(watched, event);
}

bool TFFilitre::stepValue(int row, QLineEdit* box, QLabel* caption, int key)
{
    const QString field = TableCB[row]->currentText();
    const bool up = key == Qt::Key_Up;
    // A row with no field, or a disabled box such as the locked branch row, leaves every key to
    // the box.
    if (field.isEmpty() || !box->isEnabled())
        return false;
    if (reports::IsDateField(report_.templateLines, field)) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The next or previous day comes from the box text, the direction and today's date,
            // and is written back in short date form.
            const QDate day = reports::SteppedDate(box->text(), up, QDate::currentDate());
            box->setText(ShortDateText(day));
            caption->setText(ShortDateText(day) + QLatin1Char(' ') + reports::DayName(day));
            return true;
        }
        // Any key other than Left or Right clears the caption with the stepped date's day name;
        // the key itself still reaches the box.
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            caption->clear();
        return false;
    }
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    // For other fields, Up and Down fetch the neighbouring value from the report's SQL. When there
    // is none, the box is unchanged but the key is still consumed.
    if (const std::optional<reports::NeighbourValue> found =
            reports::FindNeighbourValue(report_.sql, report_.templateLines, field, box->text(), up)) {
        box->setText(found->value);
        caption->setText(found->caption);
    }
    return true;
}

} // namespace kb
