#pragma once

#include <QString>

namespace kb::comms {

// Where the file updates come from: host and account are parameters ("ftp
// params"), the password is a setting shipped beside the program
// (Defaults.Ini, section "FTP Params", key "Password"), the remote root
// follows the program.
struct FtpSettings {
    QString host;
    QString user;
    QString password;
    QString remoteRoot;

    static FtpSettings read();
};

// The code that sending a report design to the server asks for (Defaults.Ini,
// section "FTP Params", key "Upload Code"); empty when the setting is missing,
// which refuses every upload.
QString FtpUploadCode();

// The remote root of a program kind and code: a product folder twice.
QString RemoteRootFor(int programKind, const QString& programCode);

} // namespace kb::comms
