#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace kb::i18n {

// The body of a successful (2xx) HTTP or HTTPS GET; nullopt when the request
// failed, was refused or took longer than TimeoutMs. OnProgress is called
// while the request waits, so that a window can show it is busy.
std::optional<QByteArray> HttpGet(const QString& url, int timeoutMs, const std::function<void()>& onProgress = {});

} // namespace kb::i18n
