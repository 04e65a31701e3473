/*
 * Builds the FTP settings from several sources: host and user come from the parameter store under
 * kSection, the password and upload code from the Defaults.Ini delivered with the program, and the
 * remote root from the running program's kind and code.
 */
#include "comms/FtpSettings.h"

#include "core/IniSettings.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "session/ProgramIdentity.h"

#include <QFileInfo>

namespace kb::comms {
namespace {

const QString kSection = QStringLiteral("ftp params");

// Reads the "FTP Params" section of the delivered Defaults.Ini without the parameter cache; a
// missing key gives an empty string, which GetIniSetting also writes back into that file.
QString shippedSetting(const QString& key)
{
    const QString file = deliveredFile(QStringLiteral("Defaults.Ini"));
    return GetIniSetting(QFileInfo(file).path() + QLatin1Char('/'), QStringLiteral("Defaults"), QStringLiteral("FTP Params"),
                         key, QString());
}

QString shippedPassword() { return shippedSetting(QStringLiteral("Password")); }

} // namespace

QString FtpUploadCode() { return shippedSetting(QStringLiteral("Upload Code")); }

QString RemoteRootFor(int programKind, const QString& programCode)
{
    // The code TEKNIK wins over any kind; a kind not listed below gets an empty root, so remote
    // paths are the entry paths alone.
    if (programCode == QLatin1String("TEKNIK"))
        return QStringLiteral("TeknikServis/TeknikServis/");
    switch (programKind) {
    case 1:
    case 4:
    case 8:
        return QStringLiteral("Zenvaro/Zenvaro/");
    case 128:
        return QStringLiteral("Personel/Personel/");
    case 1024:
        return QStringLiteral("KVRv3/KVRv3/");
    default:
        return {};
    }
}

FtpSettings FtpSettings::read()
{
    FtpSettings settings;
    settings.host = GetParam(kSection, QStringLiteral("host"), QStringLiteral("ftp.zenvaro.com.tr"));
    settings.user = GetParam(kSection, QStringLiteral("username"), QStringLiteral("zenvaro"));
    settings.password = shippedPassword();
    settings.remoteRoot = RemoteRootFor(ProgramKind, ProgramName);
    return settings;
}

} // namespace kb::comms
