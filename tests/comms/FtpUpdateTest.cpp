/*
 * Exercises the FTP update code against a live local server started afresh for each test. SetUp
 * skips the test when no server can start. It then writes the server's host, the user name and the
 * password into the program's settings, from which the connection logs in. Each test lays out
 * remote files with server.put and local ones with writeFile, then calls an FtpConnection method
 * or one of the comms::Ftp* functions, which ask the fixture's user object for confirmation.
 * Finally it checks the files on both sides, the recorded failures and the messages shown.
 */
#include "FtpServer.h"
#include "ServicesFixture.h"

#include "comms/FtpConnection.h"
#include "comms/FtpUpdate.h"
#include "comms/TFStdFtp.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "users/FormOpening.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace kb::test {
namespace {

const QString kUser = QStringLiteral("zenvaro");
const QString kPassword = QStringLiteral("Zv4k8r");
// Remote files sit below this folder of the account's home. FtpConnection methods are given it
// explicitly, while the comms::Ftp* functions take paths without it, such as "RPR\\A.RPR", and
// still reach the same files.
const QString kRoot = QStringLiteral("Zenvaro/Zenvaro/");

// An unreadable file yields the marker "<missing>", which then shows up in a failed expectation.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT_TRUE here only returns from this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The files of a folder whose names start with Prefix.
QStringList filesLike(const QString& folder, const QString& prefix)
{
    // Sorted by name. The tests use it to find the dated copy of a replaced file and leftover
    // "temp_" files.
    return QDir(folder).entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
}

class FtpUpdateTest : public ServicesTest {
protected:
    void SetUp() override
    {
        // server is a member, so it has already tried to start when SetUp runs.
        if (!server.ready())
            GTEST_SKIP() << "no FTP server could be started here (python3-pyftpdlib): " << server.error().toStdString();
        usePassword(kPassword);
        SetParam(QStringLiteral("ftp params"), QStringLiteral("host"), server.host());
        SetParam(QStringLiteral("ftp params"), QStringLiteral("username"), kUser);
    }

    // The password shipped beside the program.
    void usePassword(const QString& password)
    {
        // Loading first keeps the file's other settings when only the password is replaced.
        IniFile ini(programFile(QStringLiteral("Defaults.Ini")));
        ini.load();
        ini.setValue(QStringLiteral("FTP Params"), QStringLiteral("Password"), password);
        ASSERT_TRUE(ini.save());
    }

    QString local(const QString& relative) const { return programFile(relative); }

    // Constructed with each fixture and killed by its destructor, so no test sees another test's
    // files or server.
    FtpServer server{kUser, kPassword};
};

TEST_F(FtpUpdateTest, ListsAreCutTo20EntriesOf100Characters)
{
    QStringList entries;
    // arg(i, 2, 10, '0') pads to two digits, giving "RPR\\F01.RPR" up to "RPR\\F25.RPR".
    for (int i = 1; i <= 25; ++i)
        entries << QStringLiteral("RPR\\F%1.RPR").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList taken = comms::SplitTransferList(entries.join(QLatin1Char(';')) + QLatin1Char(';'));
    EXPECT_EQ(taken, entries.mid(0, 20));
    // A single 150-character entry comes back cut to 100 characters.
    EXPECT_EQ(comms::SplitTransferList(QString(150, QLatin1Char('x'))).at(0).size(), 100);
}

TEST_F(FtpUpdateTest, DownloadsTheFirst20FilesAndKeepsReplacedOnesUnderADatedName)
{
    QStringList entries;
    for (int i = 1; i <= 25; ++i) {
        const QString name = QStringLiteral("F%1.RPR").arg(i, 2, 10, QLatin1Char('0'));
        server.put(kRoot + QStringLiteral("RPR/") + name, "new " + name.toLatin1());
        entries << QStringLiteral("RPR\\") + name;
    }
    // An older local F01 makes the download replace a file, so a dated copy of it is expected.
    writeFile(local(QStringLiteral("RPR/F01.RPR")), "old");
    user.answerConfirm(true);
    EXPECT_TRUE(comms::FtpDownloadFiles(entries.join(QLatin1Char(';')), QStringLiteral("RPR")));

    const QString folder = local(QStringLiteral("RPR"));
    EXPECT_EQ(contents(folder + QStringLiteral("/F01.RPR")), QByteArray("new F01.RPR"));
    EXPECT_EQ(contents(folder + QStringLiteral("/F20.RPR")), QByteArray("new F20.RPR"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/F21.RPR")));
    const QStringList kept = filesLike(folder, QStringLiteral("F01.RPR_"));
    ASSERT_EQ(kept.size(), 1);
    // The copy's name is the file name, "_", then two-, two- and four-digit fields, "__" and three
    // two-digit fields.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^F01\\.RPR_\\d\\d_\\d\\d_\\d{4}__\\d\\d_\\d\\d_\\d\\d$")).match(kept.at(0)).hasMatch())
        << kept.at(0).toStdString();
    EXPECT_EQ(contents(folder + QLatin1Char('/') + kept.at(0)), QByteArray("old"));
    EXPECT_TRUE(filesLike(folder, QStringLiteral("temp_")).isEmpty());
    // The question lists the files after the prompt, starting with the first entry and its ';'.
    EXPECT_TRUE(user.texts(MessageKind::Question).at(0).startsWith(
        QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?\nRPR\\F01.RPR;")));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Dosyalar başarı ile güncellendi.")});
}

TEST_F(FtpUpdateTest, AFileMissingOnTheServerLeavesTheLocalFileAsItWas)
{
    writeFile(local(QStringLiteral("FR3/YOK.FR3")), "local design");
    // VAR.FR3 gives the remote folder content, so only the requested file itself is absent.
    server.put(kRoot + QStringLiteral("FR3/VAR.FR3"), "another design");
    comms::FtpConnection connection;
    ASSERT_TRUE(connection.Connect());
    EXPECT_FALSE(connection.DownloadFile(kRoot + QStringLiteral("FR3\\YOK.FR3"), local(QStringLiteral("FR3/YOK.FR3"))));
    EXPECT_EQ(connection.failed(),
              QStringList{local(QStringLiteral("FR3/YOK.FR3")) + QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok ")});
    EXPECT_EQ(contents(local(QStringLiteral("FR3/YOK.FR3"))), QByteArray("local design"));
    // No other file, partial or temporary, is left beside the untouched one.
    EXPECT_EQ(QDir(local(QStringLiteral("FR3"))).entryList(QDir::Files), QStringList{QStringLiteral("YOK.FR3")});
}

TEST_F(FtpUpdateTest, ARefusedLoginIsReportedAndNothingIsFetched)
{
    usePassword(QStringLiteral("yanlis"));
    server.put(kRoot + QStringLiteral("RPR/A.RPR"), "a");
    {
        // The block ends this connection before the download function opens its own.
        comms::FtpConnection connection;
        EXPECT_FALSE(connection.Connect());
        ASSERT_EQ(connection.failed().size(), 1);
        EXPECT_TRUE(connection.failed().at(0).startsWith(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ")));
        EXPECT_EQ(connection.status(), server.host() + QStringLiteral(" FTP Server\"ına Bağlanılamadı.Srv="));
    }
    // The question is answered yes so the run reaches the login, which fails with the same wrong
    // password.
    user.answerConfirm(true);
    EXPECT_FALSE(comms::FtpDownloadFiles(QStringLiteral("RPR\\A.RPR"), QString()));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("ftp sitesine bağlanılamadı.")});
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("RPR/A.RPR"))));
}

TEST_F(FtpUpdateTest, ADroppedConnectionLeavesNoPartialFile)
{
    server.put(kRoot + QStringLiteral("RPR/B.RPR"), QByteArray(100000, 'b'));
    writeFile(local(QStringLiteral("RPR/B.RPR")), "before");
    comms::FtpConnection connection;
    ASSERT_TRUE(connection.Connect());
    // The whole server is killed after the login, so the following transfer has no server to talk
    // to.
    server.stop();
    EXPECT_FALSE(connection.DownloadFile(kRoot + QStringLiteral("RPR/B.RPR"), local(QStringLiteral("RPR/B.RPR"))));
    ASSERT_EQ(connection.failed().size(), 1);
    EXPECT_TRUE(connection.failed().at(0).startsWith(local(QStringLiteral("RPR/B.RPR")) + QStringLiteral(" alınamadı..Nedeni: ")));
    EXPECT_EQ(contents(local(QStringLiteral("RPR/B.RPR"))), QByteArray("before"));
    EXPECT_EQ(QDir(local(QStringLiteral("RPR"))).entryList(QDir::Files), QStringList{QStringLiteral("B.RPR")});
}

TEST_F(FtpUpdateTest, AConnectionDroppedDuringTheTransferLeavesNoPartialFile)
{
    // The "KES" prefix makes the script send at 64 KiB per second and close the session 0.3
    // seconds after the transfer starts. 1 MiB would need about 16 seconds at that rate, so the
    // close falls mid-transfer.
    server.put(kRoot + QStringLiteral("RPR/KES.RPR"), QByteArray(1024 * 1024, 'k'));
    writeFile(local(QStringLiteral("RPR/KES.RPR")), "before");
    user.answerConfirm(true);
    // The expectation is true for the whole call even though this file is not fetched. The checks
    // below are on the local folder only.
    EXPECT_TRUE(comms::FtpDownloadFiles(QStringLiteral("RPR\\KES.RPR"), QString()));
    EXPECT_EQ(contents(local(QStringLiteral("RPR/KES.RPR"))), QByteArray("before"));
    EXPECT_EQ(QDir(local(QStringLiteral("RPR"))).entryList(QDir::Files), QStringList{QStringLiteral("KES.RPR")});
}

TEST_F(FtpUpdateTest, UploadsKeepTheReplacedRemoteFileUnderADatedName)
{
    server.put(kRoot + QStringLiteral("RPRTSR/FMAIN/R.FR3"), "remote old");
    writeFile(local(QStringLiteral("RPRTSR/FMAIN/R.FR3")), "local new");
    writeFile(local(QStringLiteral("RPRTSR/FMAIN/YENI.FR3")), "brand new");
    user.answerConfirm(true);
    EXPECT_TRUE(comms::FtpUploadFiles(QStringLiteral("R.FR3;YENI.FR3"), QStringLiteral("RPRTSR\\FMAIN")));
    // Remote results are read straight from the server's folder on disk rather than over FTP.
    const QString remoteFolder = server.path(kRoot + QStringLiteral("RPRTSR/FMAIN"));
    EXPECT_EQ(contents(remoteFolder + QStringLiteral("/R.FR3")), QByteArray("local new"));
    EXPECT_EQ(contents(remoteFolder + QStringLiteral("/YENI.FR3")), QByteArray("brand new"));
    const QStringList kept = filesLike(remoteFolder, QStringLiteral("R.FR3_"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(contents(remoteFolder + QLatin1Char('/') + kept.at(0)), QByteArray("remote old"));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Dosyalar başarı ile yüklendi.")});
}

TEST_F(FtpUpdateTest, TheReplacedRemoteFileIsKeptWhereverTheAccountStarts)
{
    // A confined account starts at its home as "/", and an unconfined one at "/home/zenvaro" with
    // the whole root visible. Each kind gets its own server, and the host setting is pointed at
    // it.
    for (const auto account : {FtpServer::Account::Confined, FtpServer::Account::Unconfined}) {
        SCOPED_TRACE(account == FtpServer::Account::Confined ? "confined account" : "unconfined account");
        FtpServer own{kUser, kPassword, account};
        ASSERT_TRUE(own.ready()) << own.error().toStdString();
        SetParam(QStringLiteral("ftp params"), QStringLiteral("host"), own.host());
        own.put(kRoot + QStringLiteral("RPR/R.RPR"), "remote old");
        writeFile(local(QStringLiteral("RPR/R.RPR")), "local new");
        comms::FtpConnection connection;
        ASSERT_TRUE(connection.Connect());
        // A download first leaves the connection standing in another folder.
        connection.DownloadFile(kRoot + QStringLiteral("RPR/R.RPR"), local(QStringLiteral("RPR/R.RPR.kopya")));
        EXPECT_TRUE(connection.UploadFile(kRoot + QStringLiteral("RPR\\R.RPR"), local(QStringLiteral("RPR/R.RPR"))));
        const QString remoteFolder = own.path(kRoot + QStringLiteral("RPR"));
        EXPECT_EQ(contents(remoteFolder + QStringLiteral("/R.RPR")), QByteArray("local new"));
        const QStringList kept = filesLike(remoteFolder, QStringLiteral("R.RPR_"));
        // On failure, the message lists every file in the remote folder, showing where a copy went
        // or that none was made.
        ASSERT_EQ(kept.size(), 1) << QDir(remoteFolder).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(contents(remoteFolder + QLatin1Char('/') + kept.at(0)), QByteArray("remote old"));
    }
}

TEST_F(FtpUpdateTest, ListingNamesWithPathPartsAreRefusedAndReported)
{
    const QString folder = kRoot + QStringLiteral("RPRTSR/FMAIN");
    server.put(folder + QStringLiteral("/A.FR3"), "a");
    // What the names would reach if they were taken as paths.
    server.put(kRoot + QStringLiteral("KACAK.FR3"), "escaped");
    // put makes this a single file in folder whose name holds the backslashes. It is made real
    // instead of listed, which is why the loop below skips hostile.at(2).
    server.put(folder + QStringLiteral("/..\\..\\KACAK.FR3"), "escaped");
    // An absolute local path, which a name taken as a path would write to.
    const QString outside = programFile(QStringLiteral("KACAK.FR3"));
    // These names go up two levels, name an absolute local path, use backslashes, carry a drive
    // prefix, or climb through a subfolder.
    const QStringList hostile = {QStringLiteral("../../KACAK.FR3"), outside, QStringLiteral("..\\..\\KACAK.FR3"),
                                 QStringLiteral("C:KACAK.FR3"), QStringLiteral("ALT/../../../KACAK.FR3")};
    for (const QString& name : hostile) {
        if (name != hostile.at(2))
            server.listAlso(folder, name);
    }
    comms::FtpConnection connection;
    ASSERT_TRUE(connection.Connect());
    // The listing holds A.FR3 and the hostile names, so the call reports failure even though A.FR3
    // is fetched.
    EXPECT_FALSE(connection.DownloadFolder(folder, local(QStringLiteral("RPRTSR/FMAIN"))));

    EXPECT_EQ(contents(local(QStringLiteral("RPRTSR/FMAIN/A.FR3"))), QByteArray("a"));
    EXPECT_EQ(QDir(local(QStringLiteral("RPRTSR/FMAIN"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("A.FR3")});
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("RPRTSR/KACAK.FR3"))));
    // Every name, listed or real, must appear in failed() with the same refusal text, prefixed by
    // the remote folder.
    for (const QString& name : hostile)
        EXPECT_TRUE(connection.failed().contains(folder + QLatin1Char('/') + name
                                                 + QStringLiteral(" alınamadı...Nedeni: the name is not a plain file name")))
            << name.toStdString() << "\n" << connection.failed().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FtpUpdateTest, AFolderIsFetchedWithItsSubfolders)
{
    server.put(kRoot + QStringLiteral("RPRTSR/FMAIN/A.FR3"), "a");
    server.put(kRoot + QStringLiteral("RPRTSR/FMAIN/ALT/B.FR3"), "b");
    user.answerConfirm(true);
    // Remote and local folders are given with "\\". The subfolder ALT must be created locally and
    // filled.
    EXPECT_TRUE(comms::FtpDownloadFolder(QStringLiteral("RPRTSR\\FMAIN"), QStringLiteral("RPRTSR\\FMAIN")));
    EXPECT_EQ(contents(local(QStringLiteral("RPRTSR/FMAIN/A.FR3"))), QByteArray("a"));
    EXPECT_EQ(contents(local(QStringLiteral("RPRTSR/FMAIN/ALT/B.FR3"))), QByteArray("b"));
    EXPECT_EQ(user.texts(MessageKind::Question),
              QStringList{QStringLiteral("ftp sitesinden RPRTSR\\FMAIN dizini indirilecek. Emin misiniz?")});
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Dosyalar başarı ile ftp sitesinden indirildi.")});
}

TEST_F(FtpUpdateTest, ARefusedPasswordStopsAndADeclinedQuestionFetchesNothing)
{
    // The update password in settings is 4321. Answering 1111 throws RightsError before anything
    // is fetched.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("İnternetten Güncelleme Şifreniz"), QStringLiteral("4321"));
    user.answerText(QStringLiteral("1111"));
    EXPECT_THROW(comms::FtpDownloadFiles(QStringLiteral("RPR\\A.RPR"), QString()), users::RightsError);

    server.put(kRoot + QStringLiteral("RPR/A.RPR"), "a");
    user.answerText(QStringLiteral("4321"));
    // With the right password but a declined question, the call returns true and writes nothing.
    user.answerConfirm(false);
    EXPECT_TRUE(comms::FtpDownloadFiles(QStringLiteral("RPR\\A.RPR"), QString()));
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("RPR/A.RPR"))));
}

TEST_F(FtpUpdateTest, TheConnectionWindowFollowsEveryStep)
{
    server.put(kRoot + QStringLiteral("RPR/A.RPR"), "a");
    // Held in a unique_ptr so it can be ended after the window's scope closes.
    auto connection = std::make_unique<comms::FtpConnection>();
    {
        // The window is bound to the connection and follows its status, fetched and failed texts.
        comms::TFStdFtp window(*connection);
        ASSERT_TRUE(connection->Connect());
        EXPECT_EQ(window.pnlStatus->text(), server.host() + QStringLiteral(" FTP Server\"ına Bağlanıldı. Srv="));
        connection->DownloadFile(kRoot + QStringLiteral("RPR/A.RPR"), local(QStringLiteral("RPR/A.RPR")));
        connection->DownloadFile(kRoot + QStringLiteral("RPR/YOK.RPR"), local(QStringLiteral("RPR/YOK.RPR")));
        // The status shows the last file started, even though that file was not fetched.
        EXPECT_EQ(window.pnlStatus->text(), QStringLiteral("YOK.RPR ftp sitesinden indiriliyor."));
        EXPECT_EQ(window.mmGeldi->toPlainText(), local(QStringLiteral("RPR/A.RPR")) + QStringLiteral(" dosyasi indirildi."));
        EXPECT_EQ(window.mmGelmedi->toPlainText(),
                  local(QStringLiteral("RPR/YOK.RPR")) + QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok "));
        window.show();
        // The filled window is shown and grabbed, and the image must save into the fixture's dir.
        EXPECT_TRUE(window.grab().save(dir.filePath(QStringLiteral("reports-ftp.png"))));
    }
    // The window is gone before the connection ends; its last status has nowhere to go.
    connection.reset();
}

} // namespace
} // namespace kb::test
