#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kb::comms {

// An FTP client over libcurl: one control connection kept between calls,
// passive mode, binary transfers. Every call reports its failure in error().
class FtpClient {
public:
    struct Entry {
        QString name;
        bool folder = false;
    };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in; Host may carry a port ("127.0.0.1:2121").
    bool connect(const QString& host, const QString& user, const QString& password);
    void disconnect();
    bool connected() const { return connected_; }

    // Remote paths are relative to the login folder, with "/" between folders.
    bool download(const QString& remotePath, const QString& localPath);
    bool upload(const QString& localPath, const QString& remotePath);
    bool rename(const QString& from, const QString& to);
    bool makeFolder(const QString& remoteFolder);
    std::optional<QList<Entry>> list(const QString& remoteFolder);

    // The last failure; "No such file or directory" when the server lacks the file.
    const QString& error() const { return error_; }

private:
    QString url(const QString& remotePath) const;
    // The absolute path on the server of a path relative to the login folder.
    QString fromLoginFolder(const QString& remotePath) const;
    bool perform();
    bool command(const QStringList& commands);

    void* curl_ = nullptr;
    QString base_;
    QString loginFolder_;
    bool connected_ = false;
    QString error_;
};

} // namespace kb::comms
