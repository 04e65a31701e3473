/*
 * Lists SQL Server instances from the Windows registry. The presence of any of three client-tool
 * keys decides whether there is an answer at all. The InstalledInstances multi-string is then read
 * in two calls, size first and data second, and split into names. A missing or unreadable value
 * gives an empty list rather than nullopt.
 */
#include "platform/SqlServerInstances.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kb::platform {

QStringList splitMultiString(const QByteArray& utf16Bytes)
{
    const auto* chars = reinterpret_cast<const char16_t*>(utf16Bytes.constData());
    // Halving the byte count gives UTF-16 units; an odd last byte is ignored.
    const qsizetype count = utf16Bytes.size() / 2;
    QStringList names;
    qsizetype start = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (chars[i] != 0)
            continue;
        // Two zeros in a row end the list: "A\0B\0\0" gives A and B. Units after the last zero, a
        // name without its terminator, are not returned.
        if (i == start)
            break;  // the empty name ends the list
        names << QString::fromUtf16(chars + start, i - start);
        start = i + 1;
    }
    return names;
}

std::optional<QStringList> installedSqlServerInstances()
{
#ifdef _WIN32
    static const wchar_t* const toolKeys[] = {
        L"SOFTWARE\\Microsoft\\Microsoft SQL Server\\80\\Tools\\ClientSetup",
        L"SOFTWARE\\Microsoft\\Microsoft SQL Server\\90\\Tools\\ClientSetup",
        L"SOFTWARE\\Microsoft\\Microsoft SQL Server\\100\\Tools\\ClientSetup"};
    bool toolsInstalled = false;
    for (const wchar_t* key : toolKeys) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) == ERROR_SUCCESS) {
            // Only the key's existence matters, so it is closed right away.
            RegCloseKey(handle);
            toolsInstalled = true;
            break;
        }
    }
    if (!toolsInstalled)
        return std::nullopt;
    DWORD size = 0;
    const wchar_t* serverKey = L"SOFTWARE\\Microsoft\\Microsoft SQL Server";
    if (RegGetValueW(HKEY_LOCAL_MACHINE, serverKey, L"InstalledInstances", RRF_RT_REG_MULTI_SZ, nullptr,
                     nullptr, &size) != ERROR_SUCCESS)
        return QStringList();
    // The first call only reports the size in bytes. The second fills the buffer and writes back
    // the bytes it actually used.
    QByteArray bytes(int(size), '\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, serverKey, L"InstalledInstances", RRF_RT_REG_MULTI_SZ, nullptr,
                     bytes.data(), &size) != ERROR_SUCCESS)
        return QStringList();
    bytes.resize(int(size));
    return splitMultiString(bytes);
#else
    return std::nullopt;
#endif
}

} // namespace kb::platform
