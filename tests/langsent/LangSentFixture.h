#pragma once

#include "FormsFixture.h"

#include "i18n/TFormML.h"

class QLabel;

namespace kb::test {

// The form tests' hotel database with the whole program's hooks and the
// setup database made from the delivered sentence script.
class LangSentTest : public FormsTest {
protected:
    LangSentTest();
    ~LangSentTest() override;

    void useLanguage(const QString& code);
    QVariant setupScalar(const QString& sql);
    int setupCount(const QString& table, const QString& condition = QString());
    // A stored source text of a form's component and its translation.
    void addFormRow(const QString& formName, const QString& compName, const QString& caption, const QString& language,
                    const QString& translation, int itemList = 0);

private:
    int nextId_ = 20000;
};

// A multi-language dialog with a caption and two labels.
class RoomDialog : public TFormML {
public:
    RoomDialog();
    QLabel* lblKat;
    QLabel* lblOda;
};

} // namespace kb::test
