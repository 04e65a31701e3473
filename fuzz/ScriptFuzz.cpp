// Any form or menu script: it compiles or is refused with a ScriptError, and
// one that compiles runs to its end or to a ScriptError within small limits.
#include "script/Script.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto host = std::make_shared<const kb::script::ScriptHost>();
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        kb::script::Script script(source, host);
        kb::script::CallOptions limits;
        limits.stepBudget = 20000;
        limits.maxCallDepth = 200;
        script.run(limits);
        for (const QString& routine : script.routineNames()) {
            if (script.parameterCount(routine) == 0)
                script.call(routine, {}, limits);
        }
    } catch (const kb::script::ScriptError&) {
    }
    return 0;
}
