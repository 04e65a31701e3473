#pragma once

#include "FormsFixture.h"

#include <functional>

namespace kb::test {

// The hotel database of the form tests with the whole program's hooks (rights
// from USERD, the administration forms registered), no users at first, and a
// supervisor of group YONETIM at level 7 logged in.
class AdminTest : public FormsTest {
protected:
    AdminTest();

    void addGroup(const QString& code, int level);
    void addUser(const QString& code, const QString& password, const QString& group);
    // A USERD row: LISTE..DETAY as '1' or '0' (any other character: NULL).
    void addRights(const QString& group, const QString& form, const char* rights);
    // The login state of a user of that group and level (changes audited under the code).
    void logInAs(const QString& group, int level);
    // The rights of a row as '1', '0' and 'n' (NULL), LISTE..DETAY.
    QString rightsOf(const QString& group, const QString& form);
    // Runs Action on the modal data form opened by Open, then closes it.
    void withModalForm(const std::function<void()>& open, const std::function<void(QDialog&)>& action);
};

} // namespace kb::test
