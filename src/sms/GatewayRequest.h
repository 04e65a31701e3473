#pragma once

#include <QString>
#include <functional>

namespace kb::sms {

// The gateway's parameters: its address ("SMS" / "SMS Gateway Adresi", none
// by default) and how long a request may take ("SMS" / "SMS Zaman Aşımı
// (sn)", 15 seconds).
QString GatewayAddress();
int GatewayTimeoutSeconds();

// Sends one XML request to the gateway (method GET, the XML as its body) and
// returns the data reply. A coded reply is handed to Notify with its text and
// gives an empty result. Throws UserError when no address is set, and with
// the stage that failed: "İstek nesnesi oluşturulamadı. (281)", "HTTP isteği
// yapılamadı. (283)", "Sorgu bilgisi gönderilemedi. (285)", "Dönüş bilgisi
// alınamadı. (287)" (also for a reply that is no text); a time-out says so
// on a second line.
QString GatewayRequest(const QString& xml, const std::function<void(const QString&)>& notify);

} // namespace kb::sms
