#pragma once

#include "encoder/btlock57L.h"

#include <string>

namespace kb::encoder::test {

// The library loaded by path, the way the station loads it.
class BtLockLibrary {
public:
    explicit BtLockLibrary(const std::string& path); // throws std::runtime_error
    ~BtLockLibrary();
    BtLockLibrary(const BtLockLibrary&) = delete;
    BtLockLibrary& operator=(const BtLockLibrary&) = delete;

    Write_Guest_Card_Function writeGuestCard = nullptr;
    Read_Guest_Card_Function readGuestCard = nullptr;
    Reader_Alarm_Function readerAlarm = nullptr;
    Write_Guest_PowerSwitch_Function writePowerSwitch = nullptr;
    Erase_Guest_Card_Function eraseGuestCard = nullptr;

private:
    void* handle_ = nullptr;
};

} // namespace kb::encoder::test
