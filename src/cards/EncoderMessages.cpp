/*
 * Turns an encoder library result code into the operator's message, adding a known meaning after
 * the translated heading and the code.
 */
#include "cards/EncoderMessages.h"

#include "session/Messages.h"
#include "encoder/btlock57L.h"

namespace kb::cards {

QString EncoderResultMeaning(int result)
{
    switch (result) {
    case BTLOCK_ERR_NO_ENCODER: return QStringLiteral("Kart okuyucu cevap vermiyor; açık ve bağlı mı?");
    case BTLOCK_ERR_NO_CARD: return QStringLiteral("Okuyucuda kart yok");
    case BTLOCK_ERR_BAD_PASSWORD: return QStringLiteral("Kart bu otel şifresi ve sektörle açılmıyor");
    case BTLOCK_ERR_WRITE_FAILED: return QStringLiteral("Kart bilgiyi almadı; kartı okutup yeniden deneyin");
    case BTLOCK_ERR_BAD_REPLY: return QStringLiteral("Kart okuyucudan bozuk cevap geldi");
    case BTLOCK_ERR_PORT_OPEN:
        return QStringLiteral("Kart okuyucunun portu açılamıyor; okuyucu takılı mı, port numarası doğru mu?");
    case BTLOCK_ERR_BAD_ARGUMENT: return QStringLiteral("Kart bilgileri geçersiz; okuyucuya bir şey gönderilmedi");
    case BTLOCK_ERR_CARD_EMPTY: return QStringLiteral("Kart boş veya silinmiş");
    case BTLOCK_ERR_INTERNAL: return QStringLiteral("Kart kütüphanesinde iç hata");
    case BTLOCK_ERR_PORT_BUSY: return QStringLiteral("Kart okuyucu başka bir programın kullanımında");
    // Any code not listed here has no meaning, and the message then ends at the number.
    default: return {};
    }
}

QString EncoderFailureText(const QString& heading, int result)
{
    const QString meaning = EncoderResultMeaning(result);
    const QString text = Translated(heading) + QString::number(result);
    // Heading and meaning are translated separately, so each is looked up as its own text; the
    // dash separator appears only when there is a meaning.
    return meaning.isEmpty() ? text : text + QStringLiteral(" — ") + Translated(meaning);
}

} // namespace kb::cards
