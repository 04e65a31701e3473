/*
 * Fetches a URL over HTTP or HTTPS with libcurl and returns the body, or nothing on failure. One
 * easy handle per call is owned by EasyHandle and released on every return path. appendBody
 * collects the body into a QByteArray, and reportProgress calls the optional callback during the
 * transfer.
 */
#include "i18n/HttpGet.h"

#include <curl/curl.h>

namespace kb::i18n {
namespace {

size_t appendBody(char* data, size_t size, size_t count, void* body)
{
    // libcurl treats a return of anything but size*count as an error and aborts the transfer.
    static_cast<QByteArray*>(body)->append(data, qsizetype(size * count));
    return size * count;
}

int reportProgress(void* onProgress, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // The callback may be empty, so it is checked before being called.
    const auto& callback = *static_cast<const std::function<void()>*>(onProgress);
    if (callback)
        callback();
    // Zero lets the transfer go on; a non-zero return would abort it.
    return 0;
}

// libcurl's global state, set up once for the process.
void initialiseCurl()
{
    // A function-local static runs the global set-up once; a failure shows up later as a failing
    // handle or transfer.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

class EasyHandle {
public:
    // curl_easy_init returns null on failure; curl_easy_cleanup accepts null.
    EasyHandle() : handle_(curl_easy_init()) {}
    ~EasyHandle() { curl_easy_cleanup(handle_); }
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;
    CURL* get() const { return handle_; }

private:
    CURL* handle_;
};

} // namespace

std::optional<QByteArray> HttpGet(const QString& url, int timeoutMs, const std::function<void()>& onProgress)
{
    initialiseCurl();
    EasyHandle easy;
    if (!easy.get())
        return std::nullopt;
    QByteArray body;
    const QByteArray address = url.toUtf8();
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.constData());
    // Only the web protocols, also after a redirection.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // In libcurl a timeout of 0 means none, so a non-positive value becomes 1 ms instead.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(timeoutMs > 0 ? timeoutMs : 1));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, reportProgress);
    // libcurl takes a non-const pointer; reportProgress only reads it, and onProgress outlives
    // curl_easy_perform.
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::function<void()>*>(&onProgress));
    // Without this the progress callback is never called.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    if (curl_easy_perform(handle) != CURLE_OK)
        return std::nullopt;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // After redirects this is the final response's code; anything outside 2xx gives nothing even
    // when a body arrived.
    if (status < 200 || status >= 300)
        return std::nullopt;
    return body;
}

} // namespace kb::i18n
