// Pictures of the address book and the SMS dialog for a person to look at:
// written only when the environment variable KB_SMS_SCREENSHOTS names a folder.
#include "AdminFixture.h"
#include "../sms/GatewayServer.h"

#include "addressbook/TFRehber.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "grid/GridTableView.h"
#include "sms/TFSendSMS.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kb::test {
namespace {

class AddressBookScreenshotTest : public AdminTest {
protected:
    // A GTEST_SKIP in SetUp skips the test body as well, so without the variable nothing is opened
    // or written.
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("KB_SMS_SCREENSHOTS");
        if (folder_.isEmpty())
            GTEST_SKIP() << "KB_SMS_SCREENSHOTS is not set";
        // mkpath creates the whole folder chain, and an existing folder is not an error.
        QDir().mkpath(folder_);
        // Four contacts, some with a phone or the e-mail left NULL, so the pictures show filled
        // and empty cells.
        exec(QStringLiteral(
            "INSERT INTO REHBER (ADISOYADI, CINSIYETI, GOREVI, FIRMA, ISADRES, ISPKODU, ISADRES3, CEPTEL, ISTEL, EMAIL, GRUBU) VALUES "
            "('Ayşe Demir', 'Bayan', 'Satış Müdürü', 'Deniz Turizm', 'Liman Cad. 12', '35210', 'İzmir', '0532 111 22 33', '0232 444 55 66', 'ayse@denizturizm.com', 'VIP'),"
            "('Mehmet Kaya', 'Bay', 'Genel Müdür', 'Kaya İnşaat', 'Atatürk Blv. 5', '06420', 'Ankara', NULL, '0312 222 33 44', 'mkaya@kaya.com.tr', 'YONETICI'),"
            "('Zeynep Aksoy', 'Bayan', 'Gazeteci', 'Ege Haber', 'Kordon Boyu 3', '35220', 'İzmir', '0533 765 43 21', NULL, NULL, 'BASIN'),"
            "('John Smith', 'Bay', 'Director', 'Blue Travel Ltd', '12 High Street', 'SW1A', 'London', '+44 7700 900123', NULL, 'john@bluetravel.co.uk', 'YURTDISI')"));
    }

    void save(QWidget& widget, const char* name)
    {
        // Pending layout and painting run before grab(); a file that cannot be written fails the
        // test.
        QApplication::processEvents();
        ASSERT_TRUE(widget.grab().save(QDir(folder_).filePath(QString::fromLatin1(name))));
    }

    QString folder_;
};

TEST_F(AddressBookScreenshotTest, AddressBook)
{
    addressbook::TFRehber form;
    form.resize(980, 560);
    form.show();
    form.listView().selectAll();
    save(form, "TFRehber.png");
    form.listDataSet().first();
    // The first row is opened through AYenile for the record picture, and cancel() afterwards
    // drops the record's open state.
    form.action(QStringLiteral("AYenile"))->trigger();
    save(form, "TFRehber-record.png");
    form.listDataSet().cancel();
}

TEST_F(AddressBookScreenshotTest, SmsDialog)
{
    GatewayServer gateway;
    // The gateway answers the credit request with a three-line reply, and the SMS parameter points
    // the dialog at the gateway's address.
    gateway.answerCredit(GatewayServer::reply("1450\nDENIZOTEL\nREZERVASYON\n"));
    SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Gateway Adresi"), gateway.address());
    sms::TFSendSMS dialog;
    dialog.show();
    save(dialog, "TFSendSMS-empty.png");
    dialog.txtUser->setText(QStringLiteral("DENIZOTEL"));
    dialog.txtPw->setText(QStringLiteral("gizli"));
    dialog.txtCompany->setText(QStringLiteral("ZENVARO"));
    // The account information is requested before the message and number are filled, so the
    // gateway's answer is in the dialog when the last picture is taken.
    dialog.requestInfo();
    dialog.memMsg->setPlainText(QStringLiteral("Sayın misafirimiz, yılbaşı galamıza davetlisiniz. Rezervasyon: 0232 444 55 66"));
    dialog.txtGSMNu->setText(QStringLiteral("0532 111 22 33"));
    save(dialog, "TFSendSMS.png");
}

} // namespace
} // namespace kb::test
