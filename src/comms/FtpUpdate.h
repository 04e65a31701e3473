#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kb::comms {

class FtpConnection;

// The connection window shown while an entry point works (not modal); it
// lives as long as the token it returns. Unset: no window.
using FtpWindowFactory = std::function<std::shared_ptr<void>(FtpConnection& connection)>;
void setFtpWindowFactory(FtpWindowFactory factory);

// A transfer list: entries between ";", at most 20 of them, each cut to 100 characters.
QStringList SplitTransferList(const QString& list);

// Fetches files (folder + "\\" + name below the program folder; an entry
// without a folder is taken in DefaultFolder) after the operation password and
// a confirmation. A refused password throws users::RightsError. False when the
// server could not be reached; true when declined or done (per-file failures
// are listed in the connection window).
bool FtpDownloadFiles(const QString& list, const QString& defaultFolder);
// Sends files the same way; the replaced remote files are kept under dated names.
bool FtpUploadFiles(const QString& list, const QString& defaultFolder);
// Fetches a whole remote folder (below the remote root) into a folder below the program folder.
bool FtpDownloadFolder(const QString& remoteFolder, const QString& localFolder);

} // namespace kb::comms
