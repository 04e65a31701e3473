#pragma once

#include "app/TFSDM.h"

#include <QTemporaryDir>
#include <memory>

// A program folder of its own naming the embedded engine, with the hotel
// database HOTEL made by the delivered creation script and the system data
// module on it, data services installed.
struct BenchHotel {
    BenchHotel();

    QTemporaryDir dir;
    std::unique_ptr<kb::TFSDM> sdm;
};
