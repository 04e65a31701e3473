/*
 * Drives the address book form against the admin fixture's database and its recorded user. The
 * tests check label and envelope prints through their PDF output, SMS and e-mail to the selected
 * contacts, pick lists read from files, and the system password on every way in. PdfView makes the
 * report host export a PDF wherever a preview would be shown; pdfinfo and pdftotext then supply
 * page counts, page sizes and text. SMS goes to a local GatewayServer whose address is stored as a
 * parameter. The fixture's user answers confirmations and text prompts in advance and records the
 * messages shown and the files opened.
 */
#include "AdminFixture.h"
#include "../sms/GatewayServer.h"

#include "addressbook/AddressBookFiles.h"
#include "addressbook/TFRehber.h"
#include "banded/FastReportRuns.h"
#include "banded/TFFastReport3.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "reports/TemplateFiles.h"
#include "sms/TFSendSMS.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace kb::test {
namespace {

// The report windows' part in a test: what the preview would show goes to a PDF.
class PdfView : public banded::FastReportView {
public:
    // The view registers itself for its lifetime and clears the registration when destroyed, so a
    // single PdfView should cover one report run.
    explicit PdfView(QString path) : path_(std::move(path)) { banded::setFastReportView(this); }
    ~PdfView() override { banded::setFastReportView(nullptr); }
    // written records whether the export succeeded; a run that never reaches preview leaves it
    // false.
    void preview(banded::TFFastReport3& host) override { written = host.exportTo(banded::ExportFormat::Pdf, path_); }
    bool written = false;

private:
    QString path_;
};

QString pdfText(const QString& path)
{
    QProcess process;
    // -layout keeps labels that stand side by side on one line, and "-" sends the text to standard
    // output, with pages separated by form feeds. If the tool is missing or runs past 30 seconds,
    // whatever was read so far is returned, possibly nothing.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfInfo(const QString& path, const QString& key)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(30000);
    // The value after "key:" on the matching line, trimmed: "Pages:          2" gives "2". A
    // missing key gives an empty string, which toInt() turns into 0.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    return QString();
}

class AddressBookTest : public AdminTest {
protected:
    void addContact(const QString& name, const QString& mobile, const QString& email = QString())
    {
        // A null mobile or e-mail becomes SQL NULL, while an empty but non-null one becomes an
        // empty literal. The street ends with the name's last two characters, so "Kişi 07" lives
        // at "Liman Cad. 07".
        exec(QStringLiteral("INSERT INTO REHBER (ADISOYADI, FIRMA, ISADRES, ISPKODU, ISADRES3, CEPTEL, EMAIL) VALUES (")
             + QuotedSql(name) + QStringLiteral(", 'Deniz Ltd', ") + QuotedSql(QStringLiteral("Liman Cad. ") + name.right(2))
             + QStringLiteral(", '35210', 'İzmir', ") + (mobile.isNull() ? QStringLiteral("NULL") : QuotedSql(mobile))
             + QStringLiteral(", ") + (email.isNull() ? QStringLiteral("NULL") : QuotedSql(email)) + QLatin1Char(')'));
    }

    std::unique_ptr<addressbook::TFRehber> openBook()
    {
        auto form = std::make_unique<addressbook::TFRehber>();
        form->show();
        // Lets the form finish showing before the test touches it.
        QApplication::processEvents();
        return form;
    }

    void trigger(addressbook::TFRehber& form, const char* name)
    {
        QAction* action = form.findChild<QAction*>(QString::fromLatin1(name));
        // An ASSERT inside a helper returns only from the helper, so the test goes on after
        // reporting the missing action's name.
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

TEST_F(AddressBookTest, LabelsAndEnvelopesShowTheContactsAddresses)
{
    // Twenty-five contacts, "Kişi 01" to "Kişi 25", zero-padded, none with a mobile number.
    for (int i = 1; i <= 25; ++i)
        addContact(QStringLiteral("Kişi %1").arg(i, 2, 10, QLatin1Char('0')), QString());
    auto form = openBook();
    // At 24 labels a sheet, 25 contacts make 2 label pages, while envelopes take one page per
    // contact, so 25.
    const struct {
        const char* action;
        QString question;
        int pages;
        QSizeF size;  // points
    } cases[] = {
        // 3 x 8 labels a sheet.
        {"mnuEtiket", QStringLiteral("Listedeki Kayıtlara Etiket Basılacaktır ; Onaylar mısınız ?"), 2, {595.3, 841.9}},
        // One envelope a contact: DL and C4.
        {"mnuKZarf", QStringLiteral("Listedeki Kayıtlara Küçük Zarf Basılacaktır ; Onaylar mısınız ?"), 25, {623.6, 311.8}},
        {"mnuBZarf", QStringLiteral("Listedeki Kayıtlara Büyük Zarf Basılacaktır ; Onaylar mısınız ?"), 25, {918.4, 649.1}},
    };
    // Each case gets its own PdfView and a freshly cleared user answering yes, so the only message
    // recorded is that case's question.
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.action) + QStringLiteral(".pdf"));
        PdfView view(path);
        user.clear();
        user.answerConfirm(true);
        trigger(*form, c.action);
        ASSERT_TRUE(view.written) << c.action << user.texts().join('\n').toStdString();
        EXPECT_EQ(user.texts(), QStringList{c.question});
        EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")).toInt(), c.pages) << c.action;
        // pdfinfo prints a line such as "595.28 x 841.89 pts", so items 0 and 2 of the space split
        // are the width and the height, each compared within one point.
        const QStringList size = pdfInfo(path, QStringLiteral("Page size")).split(QLatin1Char(' '));
        EXPECT_NEAR(size.value(0).toDouble(), c.size.width(), 1) << c.action;
        EXPECT_NEAR(size.value(2).toDouble(), c.size.height(), 1) << c.action;
        const QString text = pdfText(path);
        for (const QString& expected : {QStringLiteral("Kişi 01"), QStringLiteral("Kişi 25"), QStringLiteral("Liman Cad. 07"),
                                        QStringLiteral("Deniz Ltd"), QStringLiteral("35210 İzmir")})
            EXPECT_TRUE(text.contains(expected)) << c.action << ": " << expected.toStdString();
    }
    // The first sheet holds 24 labels, three a line.
    const QString labels = pdfText(dir.filePath(QStringLiteral("mnuEtiket.pdf")));
    // The text before the first form feed is the first sheet only.
    const QString firstSheet = labels.section(QLatin1Char('\f'), 0, 0);
    EXPECT_TRUE(firstSheet.contains(QStringLiteral("Kişi 24")) && !firstSheet.contains(QStringLiteral("Kişi 25")));
    // With -layout, the first row's three labels share a line with spaces between them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Kişi 01 +Kişi 02 +Kişi 03")).match(firstSheet).hasMatch()) << firstSheet.toStdString();
    // A site's own design is kept.
    EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("FR3/Etiket.FR3")));
}

TEST_F(AddressBookTest, NoAnswerNoLabels)
{
    addContact(QStringLiteral("Kişi 01"), QString());
    auto form = openBook();
    // Refusing the confirmation must keep the report from running, so written stays false.
    PdfView view(dir.filePath(QStringLiteral("no.pdf")));
    user.answerConfirm(false);
    trigger(*form, "mnuEtiket");
    EXPECT_FALSE(view.written);
}

TEST_F(AddressBookTest, TheSelectedContactsWithAMobileNumberGetTheMessage)
{
    GatewayServer gateway;
    gateway.answerCredit(GatewayServer::reply("120\nOTEL\n"));
    gateway.answerSend(GatewayServer::reply("ID1"));
    SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Gateway Adresi"), gateway.address());
    SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli"));
    // Of five contacts, one has a NULL mobile and one an empty mobile, so exactly three numbers
    // should reach the gateway.
    addContact(QStringLiteral("Kişi 01"), QStringLiteral("05321111111"));
    addContact(QStringLiteral("Kişi 02"), QString());
    addContact(QStringLiteral("Kişi 03"), QStringLiteral("05323333333"));
    addContact(QStringLiteral("Kişi 04"), QStringLiteral(""));
    addContact(QStringLiteral("Kişi 05"), QStringLiteral("05325555555"));
    auto form = openBook();
    form->listView().selectAll();
    user.answerYesNoCancel(YesNoCancel::Yes);
    user.answerConfirm(true);
    QString credit;
    // Runs inside the next modal dialog: it types a message containing <, > and &, sends it, reads
    // the credit shown, and closes the dialog if sending left it open.
    onNextModal([&](QDialog& dialog) {
        auto* sms = qobject_cast<sms::TFSendSMS*>(&dialog);
        ASSERT_NE(sms, nullptr);
        sms->memMsg->setPlainText(QStringLiteral("Yılbaşı <gala> & kokteyl"));
        sms->btnMesajGonder->click();
        credit = sms->txtCredit->text();
        if (dialog.isVisible())
            dialog.reject();
    });
    trigger(*form, "mnuSMS");
    // The question counts all five selected rows, not only the three with a number.
    EXPECT_EQ(user.texts(MessageKind::Question).value(0), QStringLiteral("5 Adet Seçili Kayıda SMS Gönderilecektir. Emin misiniz ? "));
    EXPECT_EQ(credit, QStringLiteral("120"));
    QStringList numbers;
    for (const QString& body : gateway.sends())
        numbers << body.section(QStringLiteral("<Numbers>"), 1).section(QStringLiteral("</Numbers>"), 0, 0);
    // One send per number, the last selected contact first.
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("05325555555"), QStringLiteral("05323333333"), QStringLiteral("05321111111")}));
    // In the request body, <, > and & appear as XML escapes.
    EXPECT_TRUE(gateway.sends().value(0).contains(QStringLiteral("<Mesgbody>Yılbaşı &lt;gala&gt; &amp; kokteyl</Mesgbody>")));
    // The log opens in the text editor: the message, then the numbers.
    ASSERT_EQ(user.openedFiles().size(), 1);
    IniFile log(user.openedFiles().first());
    ASSERT_TRUE(log.load());
    QStringList lines;
    // The log's Liste section, read in file order, holds the message and then the numbers in the
    // order they were sent.
    for (const auto& entry : log.entries(QStringLiteral("Liste")))
        lines << entry.second;
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Yılbaşı <gala> & kokteyl"), numbers.at(0), numbers.at(1), numbers.at(2)}));
    // The last contact visited is the current one.
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADISOYADI")).asString(), QStringLiteral("Kişi 01"));
}

TEST_F(AddressBookTest, EmailGoesToTheSelectedAddressesLastFirst)
{
    addContact(QStringLiteral("Kişi 01"), QString(), QStringLiteral("ali@deniz.com"));
    addContact(QStringLiteral("Kişi 02"), QString(), QString());
    // The third address contains ?, = and &, which the mailto link must percent-encode as %3F, %3D
    // and %26; the contact without e-mail is left out, and every address ends with ";".
    addContact(QStringLiteral("Kişi 03"), QString(), QStringLiteral("veli@deniz.com?cc=x@y.z&body=hi"));
    auto form = openBook();
    form->listView().selectAll();
    trigger(*form, "mnuEMail");
    EXPECT_EQ(user.openedFiles(),
              QStringList{QStringLiteral("mailto:veli@deniz.com%3Fcc%3Dx@y.z%26body%3Dhi;ali@deniz.com;")});
}

TEST_F(AddressBookTest, PickListsComeFromTheOptFolder)
{
    // The list is written only in the program folder, not in OPT.
    ASSERT_TRUE(reports::WriteTextLines(programFolder() + QStringLiteral("TelGrup.txt"), {QStringLiteral("KURUMSAL"), QStringLiteral("ACENTA")}));
    auto form = openBook();
    // Copied into OPT, where it is read from then on.
    EXPECT_TRUE(QFile::exists(programFolder() + QStringLiteral("OPT/TelGrup.txt")));
    QStringList groups;
    for (int i = 0; i < form->cbGRUBU->count(); ++i)
        groups << form->cbGRUBU->itemText(i);
    EXPECT_EQ(groups, (QStringList{QStringLiteral("KURUMSAL"), QStringLiteral("ACENTA")}));
    EXPECT_EQ(form->cbCINSIYETI->count(), 2);
    EXPECT_EQ(form->cbCINSIYETI->itemText(1), QStringLiteral("Bayan"));
    // A list that cannot be read leaves the designed items.
    QDir().mkpath(programFolder() + QStringLiteral("OPT/Cins.txt"));
    EXPECT_EQ(addressbook::ReadPickList(addressbook::GenderListFile, addressbook::DesignedGenders()), addressbook::DesignedGenders());
    // The hotel program has no customer cards to import.
    EXPECT_FALSE(form->mnuCariEkle->isVisible());

    // The edit button opens the list file; a missing one is written first.
    QFile::remove(programFolder() + QStringLiteral("OPT/TelGrup.txt"));
    QFile::remove(programFolder() + QStringLiteral("TelGrup.txt"));
    form->btnGrupDuzenle->click();
    EXPECT_EQ(user.openedFiles(), QStringList{programFolder() + QStringLiteral("OPT/TelGrup.txt")});
    // If the file was never written, value_or gives an empty list, so the comparison fails instead
    // of the test stopping.
    EXPECT_EQ(reports::ReadTextLines(programFolder() + QStringLiteral("OPT/TelGrup.txt")).value_or(QStringList()),
              addressbook::DesignedGroups());
}

TEST_F(AddressBookTest, EveryWayToTheAddressBookAsksTheSystemPassword)
{
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("SIR"));
    // The first try answers the password prompt with a wrong password.
    user.answerText(QStringLiteral("YANLIS"));
    // A wrong password makes OpenRegisteredForm return 0, with no address book window left behind.
    EXPECT_EQ(forms::OpenRegisteredForm(QStringLiteral("TFRehber"), forms::ListMode, true, QString()), 0);
    int books = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        books += qobject_cast<addressbook::TFRehber*>(widget) != nullptr ? 1 : 0;
    EXPECT_EQ(books, 0);
    user.answerText(QStringLiteral("SIR"));
    bool opened = false;
    // With the right password the form is shown modally; the hook records that it is the address
    // book and closes it with 0.
    onNextModal([&](QDialog& dialog) {
        opened = qobject_cast<addressbook::TFRehber*>(&dialog) != nullptr;
        dialog.done(0);
    });
    forms::OpenRegisteredForm(QStringLiteral("TFRehber"), forms::ListMode, true, QString());
    EXPECT_TRUE(opened);

    // Shift+Ctrl+F11 on a data form opens it as a window, after the password too.
    auto guests = openForm(QStringLiteral("FKisiler"), QStringLiteral("KISILER"));
    // The recorded user is cleared, so only what the shortcut brings up is counted.
    user.clear();
    user.answerText(QStringLiteral("SIR"));
    QTest::keyClick(guests.get(), Qt::Key_F11, Qt::ShiftModifier | Qt::ControlModifier);
    // No plain message and no question left unanswered means the password passed without
    // complaint.
    EXPECT_EQ(user.texts(MessageKind::Plain).size() + user.unansweredQuestions(), 0);
    std::unique_ptr<QWidget> book;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<addressbook::TFRehber*>(widget))
            book.reset(widget);
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isVisible());
}

} // namespace
} // namespace kb::test
