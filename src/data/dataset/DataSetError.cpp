#include "data/dataset/DataSetError.h"

#include "core/UserInterface.h"

namespace kb::data {

bool RunShowingErrors(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const SilentAbort&) {
        // the cause has been reported already, or the person cancelled
    } catch (const std::exception& error) {
        ui().showError(errorText(error));
    }
    return false;
}

} // namespace kb::data
