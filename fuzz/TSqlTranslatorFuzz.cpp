// Any text a site's report or script may send to the embedded database: it is
// translated or refused with a TranslationError, never anything else.
#include "db/tsql/TranslationError.h"
#include "db/tsql/Translator.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        kb::db::tsql::Translator::translateUncached(text, QStringLiteral("HOTEL"));
    } catch (const kb::db::tsql::TranslationError&) {
    }
    return 0;
}
