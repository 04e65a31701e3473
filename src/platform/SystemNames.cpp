/*
 * Reads the computer, host and logon user names, from the Windows API on Windows and from Qt and
 * the password database elsewhere. Each falls back to an empty string, or for the user to the USER
 * variable.
 */
#include "platform/SystemNames.h"

#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#include <lmcons.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace kb::platform {

QString computerName()
{
#ifdef _WIN32
    wchar_t buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    // On success, size holds the characters written, without the terminating zero.
    return GetComputerNameW(buffer, &size) ? QString::fromWCharArray(buffer, int(size)) : QString();
#else
    const QString host = QSysInfo::machineHostName();
    // section keeps the text before the first dot: "pc1.office.lan" gives "pc1", and a name
    // without a dot stays whole.
    return host.section(QLatin1Char('.'), 0, 0);
#endif
}

QString hostName() { return QSysInfo::machineHostName(); }

QString logonUserName()
{
#ifdef _WIN32
    wchar_t buffer[UNLEN + 1];
    DWORD size = UNLEN + 1;
    return GetUserNameW(buffer, &size) ? QString::fromWCharArray(buffer) : QString();
#else
    // The effective user's password entry is used; USER only when there is no entry.
    if (const passwd* entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

} // namespace kb::platform
