#pragma once

#include "comms/FtpClient.h"
#include "comms/FtpSettings.h"

#include <QStringList>
#include <functional>

namespace kb::comms {

// The work of the connection window "ftp bağlantısı": the transfers with their
// backups, the status line and the two memos of transferred and failed files.
// Destroying it disconnects.
class FtpConnection {
public:
    FtpConnection();
    ~FtpConnection();

    // Empty arguments take the settings.
    bool Connect(const QString& host = QString(), const QString& user = QString(), const QString& password = QString());
    // Into a temporary file beside L first; an existing L is kept under a dated name.
    bool DownloadFile(QString remote, const QString& local);
    // An existing remote file is kept under a dated name.
    bool UploadFile(QString remote, const QString& local);
    bool DownloadFolder(QString remote, const QString& local);

    const FtpSettings& settings() const { return settings_; }
    const QString& status() const { return status_; }
    const QStringList& transferred() const { return transferred_; }  // "mmGeldi"
    const QStringList& failed() const { return failed_; }            // "mmGelmedi"

    // Called after every change of the status or the memos.
    std::function<void()> changed;

private:
    void setStatus(const QString& text);
    void addTransferred(const QString& text);
    void addFailed(const QString& text);

    FtpClient client_;
    FtpSettings settings_;
    QString status_;
    QStringList transferred_;
    QStringList failed_;
};

// The date and time suffix of a kept copy: "dd_mm_yyyy__hh_mm_ss".
QString BackupSuffix();

} // namespace kb::comms
