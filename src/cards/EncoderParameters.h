#pragma once

#include <QByteArray>

namespace kb::cards {

// The encoder's settings, section "KapiKart" of the parameter store, read at
// every card operation. A write and a read give "Sektor No" different
// defaults; whichever first finds it missing stores its own.
enum class CardPurpose { Write, Read };

struct EncoderParameters {
    int port = 1;
    int model = 4;
    int sector = 0;
    QByteArray hotelPassword; // as the library takes it: Windows-1254
};

// Port and model fall back to 1 and 4 when not a number; a sector that is not
// a whole number throws the conversion error.
EncoderParameters readEncoderParameters(CardPurpose purpose);

} // namespace kb::cards
