/*
 * Sends one XML request to the SMS gateway with libcurl and turns every failure into a UserError.
 * GatewayRequest reads the address and time-out from the parameter store and builds an easy handle
 * owned by EasyHandle, so the handle and headers are released on every exit, throws included. It
 * runs the transfer with appendBody collecting the reply, then checks the status and that the
 * reply is UTF-8 text. A failed transfer goes to failAtStage, which picks the connect, send or
 * receive stage from curl's info. A coded reply goes to notify and gives an empty result.
 */
#include "sms/GatewayRequest.h"

#include "core/UserError.h"
#include "data/ParameterStore.h"
#include "sms/SmsRequests.h"

#include <QStringDecoder>
#include <curl/curl.h>

namespace kb::sms {
namespace {

const QString kSection = QStringLiteral("SMS");

size_t appendBody(char* data, size_t size, size_t count, void* body)
{
    // Returning the full size * count tells curl every byte was taken; a smaller value would make
    // curl abort the transfer.
    static_cast<QByteArray*>(body)->append(data, qsizetype(size * count));
    return size * count;
}

void initialiseCurl()
{
    // A function-local static, so curl_global_init runs once per process, on the first request;
    // its result is not used further.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct EasyHandle {
    // Can be null; GatewayRequest checks before use.
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle()
    {
        // Both calls accept null, so destruction is harmless when init or the header list failed.
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
};

[[noreturn]] void fail(const QString& stage, bool timedOut)
{
    QString text = stage;
    // With the default time-out, the second line reads the 283, 285 or 287 text followed by the
    // 15-second message.
    if (timedOut)
        text += QLatin1Char('\n')
              + QStringLiteral("SMS sunucusu %1 saniye içinde yanıt vermedi.").arg(GatewayTimeoutSeconds());
    throw UserError(text);
}

// The stage a failed transfer stopped at: not connected, not all sent, or no reply.
[[noreturn]] void failAtStage(CURL* handle, CURLcode code, qsizetype bodySize)
{
    const bool timedOut = code == CURLE_OPERATION_TIMEDOUT;
    curl_off_t connectTime = 0;
    curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime);
    curl_off_t uploaded = 0;
    curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    // A time-out counts as not connected only when curl reports a zero connect time, meaning the
    // connection never completed.
    const bool notConnected = code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL
                           || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT
                           || code == CURLE_COULDNT_RESOLVE_PROXY || (timedOut && connectTime == 0);
    if (notConnected)
        fail(QStringLiteral("HTTP isteği yapılamadı. (283)"), timedOut);
    // Fewer bytes sent than the body holds puts the failure at the send stage, whatever other code
    // curl gave.
    if (code == CURLE_SEND_ERROR || uploaded < bodySize)
        fail(QStringLiteral("Sorgu bilgisi gönderilemedi. (285)"), timedOut);
    fail(QStringLiteral("Dönüş bilgisi alınamadı. (287)"), timedOut);
}

// The reply as text; nullopt for bytes that are no UTF-8 text.
std::optional<QString> replyText(const QByteArray& body)
{
    // A reply containing NUL bytes is treated as binary, not text.
    if (body.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(body);
    if (decoder.hasError())
        return std::nullopt;
    // Line ends become LF, the separator ReadCreditReply splits on.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QString GatewayAddress() { return GetParam(kSection, QStringLiteral("SMS Gateway Adresi"), QString()).trimmed(); }

int GatewayTimeoutSeconds()
{
    bool ok = false;
    const int seconds = GetParam(kSection, QStringLiteral("SMS Zaman Aşımı (sn)"), QStringLiteral("15")).trimmed().toInt(&ok);
    // A non-numeric, zero or negative parameter falls back to 15.
    return ok && seconds > 0 ? seconds : 15;
}

QString GatewayRequest(const QString& xml, const std::function<void(const QString&)>& notify)
{
    const QString address = GatewayAddress();
    if (address.isEmpty())
        throw UserError(QStringLiteral("SMS sunucusunun adresi tanımlı değil: \"SMS\" / \"SMS Gateway Adresi\" parametresini giriniz."));
    initialiseCurl();
    EasyHandle easy;
    CURL* handle = easy.handle;
    if (!handle)
        fail(QStringLiteral("İstek nesnesi oluşturulamadı. (281)"), false);
    const QByteArray url = address.toUtf8();
    const QByteArray body = xml.toUtf8();
    QByteArray reply;
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    // Only http and https are allowed; older libcurl takes the same rule as a bitmask.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // Keeps libcurl from using signals for its time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // 15 seconds gives 15000 ms, used both for connecting and for the whole transfer.
    const long timeoutMs = long(GatewayTimeoutSeconds()) * 1000;
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    // The gateway takes its XML in the body of a GET.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.constData());
    // The explicit size stops curl from measuring the body as a C string; body lives until perform
    // returns.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, long(body.size()));
    // Overrides the POST method that POSTFIELDS would select, while keeping the body.
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
    easy.headers = curl_slist_append(easy.headers, "Content-Type: text/xml; charset=utf-8");
    // The empty Expect header stops curl from sending "100-continue" and waiting for the server's
    // go-ahead.
    easy.headers = curl_slist_append(easy.headers, "Expect:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, easy.headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK)
        failAtStage(handle, code, body.size());
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    const std::optional<QString> text = replyText(reply);
    // A non-2xx status or a non-text reply gives the receive-stage error, without the time-out
    // line.
    if (status < 200 || status >= 300 || !text)
        fail(QStringLiteral("Dönüş bilgisi alınamadı. (287)"), false);
    // The coded check runs on the validated text, so notify only ever gets a known code's text.
    if (const std::optional<QString> coded = CodedReplyText(*text)) {
        notify(*coded);
        return QString();
    }
    return *text;
}

} // namespace kb::sms
