#pragma once

#include "session/TFSDM.h"

#include <QTemporaryDir>
#include <memory>

// A program folder of its own whose Database.Ini names the embedded engine,
// an empty database HOTEL there and the system data module on it.
struct BenchDatabase {
    BenchDatabase();

    QTemporaryDir dir;
    std::unique_ptr<kb::TFSDM> sdm;
};

// The same database made a hotel by the delivered creation script, with the
// data services installed.
struct BenchHotel : BenchDatabase {
    BenchHotel();
};
