#pragma once

#include "forms/TFStdDev.h"

#include <QPointer>

class QCheckBox;
class QToolButton;

namespace kb::data {
class TDDSet;
}

namespace kb::langsent {

// "Translations": the sentence store's translations of one form in the
// user's language (LANGSENTD on the setup connection), with the source texts
// looked up beside them, the harvest of a form or of the data modules, the
// copy of a translation to every form and the web-translation switch.
class TFLangSentD : public forms::TFStdDev {
    Q_OBJECT
public:
    // Target: the form the editor was opened for (may be null).
    explicit TFLangSentD(QWidget* target, QWidget* parent = nullptr);

    // "Tercüme et": harvests the target form (and the shared rows first).
    void TranslateTargetForm();
    // "Data Module Tercüme Et".
    void TranslateDataModules();
    // "&Tüm Formlarda Çevir": the current translation into every form.
    void CopyToAllForms();
    // Re-reads the list and its look-ups.
    void reread();

    QCheckBox* cbGoogle = nullptr;
    QToolButton* imgGoogle = nullptr;

protected:
    // Builds the editor under Name; the most derived form calls FormCreate().
    TFLangSentD(QWidget* target, const QString& name, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    data::TDDSet* addLookupDataSet(const char* name, const QString& sql);
    void addLookupField(const char* name, const QString& label, data::TDDSet* source, const char* resultField);
    void buildGoogleSwitch();
    void setWebTranslation(bool on);
    bool showsEnglish() const;

    QPointer<QWidget> target_;
    data::TDDSet* qSentences_ = nullptr;
    data::TDDSet* qEnglish_ = nullptr;
};

} // namespace kb::langsent
