/*
 * Builds the simple dialog shell: a title row, a content panel that descendants fill and the
 * designer attaches to, a save and cancel row, and a status bar. Kaydet accepts and Vazgeç
 * rejects, so the exec() result of showModal tells which one was pressed. At each showing the
 * title panel copies the window title and the rights check runs again, which can disable saving
 * and the content's editors. Enter moves the focus to the next control, except inside item views.
 */
#include "reports/TFSimple.h"

#include "data/ParameterStore.h"
#include "designer/DialogDesign.h"
#include "designer/DialogScript.h"
#include "reports/TFHelp.h"
#include "session/DatabaseSettings.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kb {

TFSimple::TFSimple(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FSimple"));
    setWindowTitle(QStringLiteral("Dialog"));

    auto* titleRow = new QWidget;
    titleRow->setObjectName(QStringLiteral("pnlTop"));
    pnlTitle = new QLabel;
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    QFont titleFont = pnlTitle->font();
    titleFont.setBold(true);
    pnlTitle->setFont(titleFont);
    // The three buttons are not auto-default, so no button becomes the default just by taking the
    // focus; Enter is left to keyPressEvent, which moves the focus instead of closing the dialog.
    btnHelp = new QPushButton(QStringLiteral("&Help"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setAutoDefault(false);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->addWidget(pnlTitle, 1);
    titleLayout->addWidget(btnHelp);

    // Descendants and the attached dialog design put their controls here; setEditable later walks
    // all of its descendants, nested ones included.
    content = new QWidget;
    content->setObjectName(QStringLiteral("pnlContent"));

    auto* buttonRow = new QWidget;
    buttonRow->setObjectName(QStringLiteral("pnlButtons"));
    btnKaydet = new QPushButton(QStringLiteral("&Kaydet"));
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnKaydet->setAutoDefault(false);
    btnVazgec = new QPushButton(QStringLiteral("&Vazgeç"));
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setAutoDefault(false);
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->addStretch();
    buttonLayout->addWidget(btnKaydet);
    buttonLayout->addWidget(btnVazgec);

    statusBar = new QStatusBar;
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    statusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleRow);
    layout->addWidget(content, 1);
    layout->addWidget(buttonRow);
    layout->addWidget(statusBar);

    // Accept and reject set the result that showModal returns through exec(), so callers can tell
    // saving from cancelling.
    connect(btnKaydet, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TFSimple::showHelp);
    // The dialog's form script runs at its showing and closing.
    designer::AttachDialogScript(*this);
    // The design is attached after the layout exists, so its controls land in the content panel
    // that is already placed between the title and the buttons.
    designer::AttachDialogDesign(*this, content);
}

// The title and the rights are refreshed at every showing, so a caption set after construction
// still appears in the title panel and in the rights lookup.
void TFSimple::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    pnlTitle->setText(windowTitle());
    applyRights();
    RecordFormName(objectName());
}

// When the parameter is anything but "1", this returns at once and leaves the status bar and the
// enabled state as they are.
void TFSimple::applyRights()
{
    if (GetParam(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("0")) != QLatin1String("1"))
        return;
    // Without the system data module the group is empty, and editable below becomes false.
    const QString group = FSDM ? FSDM->UserGroup : QString();
    const QString caption = windowTitle();
    const QString status = QStringLiteral("User : ") + group + QStringLiteral("    Form : ") + caption
                           + QStringLiteral("  ve  ") + caption + QStringLiteral(" Menu ");
    statusBar->showMessage(status);
    // The status names the form twice: widen the dialog rather than cut it.
    resize(qMax(width(), statusBar->fontMetrics().horizontalAdvance(status) + 40), height());
    // The rights row is looked up by the group and the window caption, so the caption must already
    // be final when the dialog is shown.
    const users::RightsRow row = users::ReadRightsRow(group, caption);
    // A found row decides by its add right alone; with no row, any user level above zero may save.
    const bool editable = row.found ? row.has(users::Right::Add) : (FSDM && FSDM->UserLevel > 0);
    btnKaydet->setEnabled(editable);
    setEditable(editable);
}

// The content's editors follow the save right; a grid only loses its editing.
void TFSimple::setEditable(bool editable)
{
    for (QWidget* widget : content->findChildren<QWidget*>()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            view->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                           : QAbstractItemView::NoEditTriggers);
        else if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)
                 || qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTextEdit*>(widget)
                 || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractButton*>(widget))
            widget->setEnabled(editable);
    }
}

// Return and Enter act like Tab outside item views, so typing in an editor never accepts the
// dialog; item views still receive the key for their own editing.
void TFSimple::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QAbstractItemView*>(focusWidget())) {
        focusNextChild();
        return;
    }
    TFormML::keyPressEvent(event);
}

void TFSimple::showHelp() { TFHelp::instance().showFor(objectName()); }

} // namespace kb
