#pragma once

#include "i18n/TFormML.h"
#include "users/RightsForm.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace kb {

// The simple dialog base: a title panel with the caption and "&Help", a
// content panel for the descendant, "&Kaydet" (OK) and "&Vazgeç" (Cancel),
// and the form script of its FORMLAR row ("VoskuDesigner"). When simple forms are under rights ("Sipmle Formlar" /
// "Yetkilendirme"), the group's add right decides whether it can save.
class TFSimple : public TFormML, public users::RightsForm {
    Q_OBJECT
public:
    explicit TFSimple(QWidget* parent = nullptr);

    QWidget* window() override { return this; }
    users::FormKind formKind() const override { return users::FormKind::SimpleDialog; }
    int showModal() override { return exec(); }

    QWidget* content;  // the descendant's controls go here
    QLabel* pnlTitle;
    QPushButton* btnHelp;
    QPushButton* btnKaydet;
    QPushButton* btnVazgec;
    QStatusBar* statusBar;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyRights();
    void setEditable(bool editable);
    void showHelp();
};

} // namespace kb
