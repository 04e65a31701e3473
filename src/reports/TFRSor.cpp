/*
 * Asks whether to show, cancel, design or print a report. Each of the four buttons ends the dialog
 * with its Answer value, 11 to 14. ask skips the dialog and returns Show when there is no session
 * or the user level is below 6. Otherwise it shows the dialog modally through ShowFormModal and
 * turns any result outside 11 to 14, such as a closed window, into Cancel.
 */
#include "reports/TFRSor.h"

#include "session/TFSDM.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kb {

TFRSor::TFRSor(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FRSor"));
    setWindowTitle(QStringLiteral("Rapor"));
    auto* layout = new QHBoxLayout(this);
    // Builds a button that ends the dialog with its answer as the result code.
    const auto button = [this, layout](const QString& name, const QString& caption, Answer answer) {
        auto* pushButton = new QPushButton(caption);
        pushButton->setObjectName(name);
        connect(pushButton, &QPushButton::clicked, this, [this, answer] { done(answer); });
        layout->addWidget(pushButton);
        return pushButton;
    };
    // Show is the default button, so Enter shows the report.
    button(QStringLiteral("btnGoster"), QStringLiteral("Raporu Ekranda &Göster"), Show)->setDefault(true);
    button(QStringLiteral("btnVazgec"), QStringLiteral("&Vazgeç"), Cancel);
    button(QStringLiteral("btnDizayn"), QStringLiteral("&Dizayn Et"), Design);
    button(QStringLiteral("btnYazdir"), QStringLiteral("&Yazdır"), Print);
}

users::FormClass TFRSor::formClass()
{
    return {QStringLiteral("TFRSor"), [] { return new TFRSor; }};
}

int TFRSor::ask()
{
    if (!FSDM || FSDM->UserLevel < 6)
        return Show;
    const int answer = users::ShowFormModal(formClass(), 0);
    // Closing the window is no answer to go on with.
    return answer >= Show && answer <= Print ? answer : Cancel;
}

} // namespace kb
