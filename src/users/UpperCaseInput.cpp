/*
 * Keeps a line edit's text in LoginInput's form as it is typed, rewriting it only when the text
 * differs and restoring the cursor.
 */
#include "users/UpperCaseInput.h"

#include "users/LoginService.h"

#include <QLineEdit>

namespace kb::users {

void forceUpperCase(QLineEdit* edit)
{
    // textEdited fires only for the person's edits, not for the setText below, so the rewrite does
    // not trigger itself.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = LoginInput(text);
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

} // namespace kb::users
