/*
 * Entry points that fetch or send program files over FTP. Each asks for the operation password
 * (throwing on refusal) and asks for confirmation. It then opens one FtpConnection, connects with
 * the stored settings and runs the transfers on it. A window factory set beforehand can attach a
 * progress window to that connection, and its token is held while the transfers run. Each entry's
 * folder is appended to the remote root for the server side and to the program folder for the
 * local side.
 */
#include "comms/FtpUpdate.h"

#include "comms/FtpConnection.h"
#include "core/ProgramFolder.h"
#include "session/Messages.h"
#include "users/FormOpening.h"
#include "users/PasswordPrompts.h"

namespace kb::comms {
namespace {

// While this is empty, transfers run with no window.
FtpWindowFactory windowFactory;

const int kMostEntries = 20;
const int kLongestEntry = 100;

void requirePassword(const QString& operation, const QString& refusal)
{
    if (!users::AskOperationPassword(operation))
        throw users::RightsError(Translated(refusal));
}

// Folder part ending in "\\" (the default folder when the entry has none) and the file name.
struct EntryPath {
    QString folder;
    QString name;
};

// Slashes become backslashes and the last one splits: "Rapor/a.rpt" gives folder "Rapor\\" and
// name "a.rpt"; "a.rpt" with default "Tasarim" gives "Tasarim\\" and "a.rpt"; with an empty
// default the folder stays empty.
EntryPath split(const QString& entry, const QString& defaultFolder)
{
    const QString path = QString(entry).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qsizetype at = path.lastIndexOf(QLatin1Char('\\'));
    EntryPath parts{at >= 0 ? path.left(at) : defaultFolder, path.mid(at + 1)};
    if (!parts.folder.isEmpty() && !parts.folder.endsWith(QLatin1Char('\\')))
        parts.folder += QLatin1Char('\\');
    return parts;
}

QString local(const QString& relative) { return programFolder() + QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')); }

// Runs the transfers of a list on a fresh connection with its window.
bool transferEach(const QStringList& entries, const QString& defaultFolder, bool upload, const QString& doneText)
{
    FtpConnection connection;
    // Declared after the connection, so the window is destroyed first, while the connection whose
    // callback its destructor clears still exists.
    const std::shared_ptr<void> window = windowFactory ? windowFactory(connection) : nullptr;
    if (!connection.Connect()) {
        ShowInfo(QStringLiteral("ftp sitesine bağlanılamadı."));
        return false;
    }
    for (const QString& entry : entries) {
        const EntryPath path = split(entry, defaultFolder);
        const QString remote = connection.settings().remoteRoot + path.folder + path.name;
        // The result of each transfer is not checked: failures show only in the connection's
        // memos, and the function still returns true.
        if (upload)
            connection.UploadFile(remote, local(path.folder + path.name));
        else
            connection.DownloadFile(remote, local(path.folder + path.name));
    }
    ShowInfo(doneText);
    return true;
}

} // namespace

void setFtpWindowFactory(FtpWindowFactory factory) { windowFactory = std::move(factory); }

QStringList SplitTransferList(const QString& list)
{
    QStringList entries;
    // Empty parts are dropped before trimming, so a part made only of blanks stays as an empty
    // entry and counts toward the limit; every part after the 20th is ignored.
    for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (entries.size() == kMostEntries)
            break;
        entries << entry.trimmed().left(kLongestEntry);
    }
    return entries;
}

bool FtpDownloadFiles(const QString& list, const QString& defaultFolder)
{
    requirePassword(QStringLiteral("İnternetten Güncelleme Şifreniz"), QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    const QStringList entries = SplitTransferList(list);
    // Declining is not a failure: it returns true without connecting.
    if (!Confirm(QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?") + QLatin1Char('\n') + entries.join(QLatin1Char(';'))))
        return true;
    return transferEach(entries, defaultFolder, false, QStringLiteral("Dosyalar başarı ile güncellendi."));
}

bool FtpUploadFiles(const QString& list, const QString& defaultFolder)
{
    requirePassword(QStringLiteral("İnternete Yükleme Şifreniz"), QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    const QStringList entries = SplitTransferList(list);
    if (!Confirm(QStringLiteral("ftp sitesine dosyalar yüklecek. Emin misiniz?") + QLatin1Char('\n') + entries.join(QLatin1Char(';'))))
        return true;
    return transferEach(entries, defaultFolder, true, QStringLiteral("Dosyalar başarı ile yüklendi."));
}

bool FtpDownloadFolder(const QString& remoteFolder, const QString& localFolder)
{
    requirePassword(QStringLiteral("İnternetten Güncelleme Şifreniz"), QStringLiteral("Dizin Indirme Yetkiniz Sistemde Bulunamadı."));
    if (!Confirm(QStringLiteral("ftp sitesinden ") + remoteFolder + QStringLiteral(" dizini indirilecek. Emin misiniz?")))
        return true;
    FtpConnection connection;
    const std::shared_ptr<void> window = windowFactory ? windowFactory(connection) : nullptr;
    if (!connection.Connect()) {
        ShowInfo(QStringLiteral("ftp sitesine bağlanılamadı."));
        return false;
    }
    connection.DownloadFolder(connection.settings().remoteRoot + remoteFolder, local(localFolder));
    ShowInfo(QStringLiteral("Dosyalar başarı ile ftp sitesinden indirildi."));
    return true;
}

} // namespace kb::comms
