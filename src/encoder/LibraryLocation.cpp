/*
 * Finds the folder of the shared library holding this code by asking the platform loader which
 * module contains the address of a local object.
 */
#include "encoder/LibraryLocation.h"

#include <filesystem>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kb::encoder {

namespace {

// Any object inside the library tells the loader which module to name.
const char kAnchor = 0;

} // namespace

std::string libraryFolder()
{
#ifdef _WIN32
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT leaves the module's reference count alone, so no matching free call is
    // needed.
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              &kAnchor, &module))
        return {};
    char path[MAX_PATH] {};
    const DWORD length = ::GetModuleFileNameA(module, path, MAX_PATH);
    // A length equal to MAX_PATH means the path was cut short, so an empty folder is returned
    // rather than a wrong one.
    if (length == 0 || length == MAX_PATH)
        return {};
    return std::filesystem::path(path).parent_path().string();
#else
    Dl_info info {};
    if (::dladdr(&kAnchor, &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path().string();
#endif
}

} // namespace kb::encoder
