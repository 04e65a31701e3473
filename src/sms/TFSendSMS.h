#pragma once

#include "i18n/TFormML.h"
#include "sms/SmsSender.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kb::sms {

// The selected contacts of the address book: how many, and Visit(i), which
// makes contact i current and gives its mobile number.
struct SmsContacts {
    int count = 0;
    std::function<QString(int)> visit;
};

// "Mobilus SMS": a message to the selected contacts of the address book, or
// to one number. All boxes start empty.
class TFSendSMS : public TFormML {
    Q_OBJECT
public:
    // Without contacts (no address book open) only the single number can be sent to.
    explicit TFSendSMS(SmsContacts contacts = {}, QWidget* parent = nullptr);

    // "Bilgileri İste", "Gönder" and "&Mesajı Gönder".
    void requestInfo();
    void sendOne();
    void sendToContacts();

    QPlainTextEdit* memMsg = nullptr;
    QLineEdit* txtCredit = nullptr;
    QComboBox* cmbOriginator = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPw = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtGSMNu = nullptr;
    QPushButton* btnBilgi = nullptr;
    QPushButton* btnGonder = nullptr;
    QPushButton* btnMesajGonder = nullptr;
    QPushButton* btnVazgec = nullptr;

private:
    void build();
    // The boxes into the sender and back.
    void takeAccount();
    void showAccount();
    void showCredit();
    static void guarded(const std::function<void()>& work);

    SmsContacts contacts_;
    SmsSender sender_;
};

} // namespace kb::sms
