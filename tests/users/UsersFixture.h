#pragma once

#include "ServicesFixture.h"
#include "users/RightsForm.h"

#include <QAction>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kb::test {

// The hotel database of the services tests, with helpers for users, groups
// and rights rows.
class UsersTest : public ServicesTest {
protected:
    UsersTest();

    // A USER row; a null password stores NULL.
    void addUser(const QString& code, const std::optional<QString>& password, const QString& group = QString(),
                 int level = 0);
    void addGroup(const QString& code, int level);
    // A USERD row: the nine rights as text, one character each ('1', '0',
    // '-' for -1, 'n' for NULL), in column order LISTE..DETAY.
    void addRights(const QString& group, const QString& form, const QString& rights);
    // The logged-in user's group and level, with the rights switch on.
    void logInAs(const QString& group, int level);
};

// A data form as the rights routines see it, recording what they did to it.
class TestForm : public QWidget, public users::RightsForm {
public:
    explicit TestForm(const QString& caption, users::FormKind kind = users::FormKind::StandardData, int menuItems = 0);

    QWidget* window() override { return this; }
    users::FormKind formKind() const override { return kind; }
    void setActionRights(const users::ActionRights& value) override { rights = value; }
    int menuItemCount() const override { return int(menu.size()); }
    void setMenuItemEnabled(int index, bool enabled) override { menu[index] = enabled; }
    void setGridEditing(bool edit, bool insert, bool autoEdit) override { grid = {edit, insert, autoEdit}; }
    void setPageIndex(int index) override { page = index; }
    int showModal() override;

    users::FormKind kind;
    users::ActionRights rights{false, false, false, false, false, false, false, false};
    QList<bool> menu;
    struct Grid {
        bool edit = false, insert = false, autoEdit = false;
    } grid;
    int page = -1;
    int modalResult = 1;
    // What the form saw when it was shown modally.
    int modalRuns = 0;
    // Called at the modal showing, while the form still exists.
    std::function<void(TestForm&)> onShowModal;
};

} // namespace kb::test
