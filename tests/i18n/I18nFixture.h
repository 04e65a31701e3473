#pragma once

#include "ServicesFixture.h"

namespace kb::test {

// The services fixture with the setup database made and filled from the
// delivered sentence script, and the user's language chosen per test.
class I18nTest : public ServicesTest {
protected:
    I18nTest();
    ~I18nTest() override;

    void useLanguage(const QString& code);

    QVariant setupScalar(const QString& sql);
    int setupCount(const QString& table, const QString& condition = QString());
    void setupExec(const QString& sql);

    // A stored translation of a form's component (CTYPE: 0 caption, else item list).
    void addFormRow(const QString& formName, const QString& compName, const QString& caption,
                    const QString& language, const QString& translation, int itemList = 0);
    // A stored translation of a message.
    void addMessage(const QString& key, const QString& language, const QString& translation);

private:
    int nextId_ = 10000;
};

} // namespace kb::test
