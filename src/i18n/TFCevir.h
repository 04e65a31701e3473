#pragma once

#include "i18n/TFormML.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kb {

// The web translation dialog: a text, the languages from and into, the
// service's answer. Made on first use and kept; "Close" hides it.
class TFCevir : public TFormML {
    Q_OBJECT
public:
    explicit TFCevir(QWidget* parent = nullptr);

    // The one dialog of the program.
    static TFCevir& instance();

    // Fills the language lists from the store's languages (lower case).
    void loadLanguages();
    // "Translate ->": the source text through the service into the result
    // field; a missing language is shown as an error.
    void Translate();

    QComboBox* cbFrom = nullptr;
    QComboBox* cbTo = nullptr;
    QPlainTextEdit* mmoSource = nullptr;
    QPlainTextEdit* mmoResult = nullptr;
    QPushButton* btnTranslate = nullptr;
    QPushButton* btnClose = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* imgLogo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kb
