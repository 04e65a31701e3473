/*
 * Reads the encoder's port, model, sector and hotel password from the parameter store and converts
 * each into the form the library calls take.
 */
#include "cards/EncoderParameters.h"

#include "cards/CardError.h"

#include "core/CodePage.h"
#include "data/ParameterStore.h"

namespace kb::cards {

namespace {

const QString kSection = QStringLiteral("KapiKart");

// The text is trimmed first: " 2 " gives 2, while "COM2" gives the fallback.
int integerOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

EncoderParameters readEncoderParameters(CardPurpose purpose)
{
    EncoderParameters parameters;
    parameters.port = integerOr(GetParam(kSection, QStringLiteral("Seriport Numarasi (1:COM1 2:COM2)"),
                                         QStringLiteral("1")),
                                1);
    parameters.model = integerOr(GetParam(kSection, QStringLiteral("BTLOCK Model (1:RW-21 2:RW-33 3:RW-26B 4:RW-41)"),
                                          QStringLiteral("4")),
                                 4);
    // The default is chosen by purpose before the lookup, so GetParam receives 3 for a write and 0
    // for a read.
    const QString sectorDefault = purpose == CardPurpose::Write ? QStringLiteral("3") : QStringLiteral("0");
    parameters.sector = requireInteger(GetParam(kSection, QStringLiteral("Sektor No"), sectorDefault));
    parameters.hotelPassword = CodePage::encode(GetParam(kSection, QStringLiteral("BTLOCK Hotel Password"), QString()),
                                                CodePage::Id::Windows1254);
    return parameters;
}

} // namespace kb::cards
