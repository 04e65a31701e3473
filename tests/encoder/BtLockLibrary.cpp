/*
 * Opens a shared library by path with dlopen and resolves five named entry points into the
 * header's function-pointer members. If loading or any lookup fails, it throws std::runtime_error.
 * The handle is closed on failure or when the object is destroyed.
 */
#include "BtLockLibrary.h"

#include <dlfcn.h>
#include <stdexcept>

namespace kb::encoder::test {

namespace {

template <typename Function>
void bind(void* handle, const char* name, Function& function)
{
    // dlsym returns null for a missing symbol, and the error then names the entry.
    void* address = ::dlsym(handle, name);
    if (address == nullptr)
        throw std::runtime_error(std::string("missing entry ") + name);
    function = reinterpret_cast<Function>(address);
}

} // namespace

BtLockLibrary::BtLockLibrary(const std::string& path)
{
    // RTLD_NOW resolves all undefined symbols at load, so a broken library fails here instead of
    // at first call.
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        throw std::runtime_error(std::string("cannot load ") + path + ": " + ::dlerror());
    try {
        bind(handle_, "Write_Guest_Card", writeGuestCard);
        bind(handle_, "Read_Guest_Card", readGuestCard);
        bind(handle_, "Reader_Alarm", readerAlarm);
        bind(handle_, "Write_Guest_PowerSwitch", writePowerSwitch);
        bind(handle_, "Erase_Guest_Card", eraseGuestCard);
    } catch (...) {
        ::dlclose(handle_);
        throw;
    }
}

BtLockLibrary::~BtLockLibrary()
{
    ::dlclose(handle_);
}

} // namespace kb::encoder::test
