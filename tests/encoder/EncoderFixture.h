#pragma once

#include "BtLockLibrary.h"
#include "EmulatorProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kb::encoder::test {

struct GuestCard {
    int sector = 3;
    std::string password = "otel";
    int lock = 1205;
    int lockAgain = 1205;
    int issue = 1;
    std::string room = "01205S";
    std::string shortField = "0000";
    std::string longField = "00000000";
    std::string start = "2406151400";
    std::string end = "2406171200";
};

struct ReadBack {
    int result = -1;
    GuestCard card; // sector and password are the ones asked with
};

// No operation may take longer than this, whatever the encoder does: a hang fails the test.
inline constexpr std::chrono::seconds kOperationBound {5};

// A real emulator on a real pseudo-terminal, mapped to port 1 through the
// environment, its cards in a folder of the test's own.
class EncoderFixture : public testing::Test {
protected:
    static constexpr int kPort = 1;
    static constexpr int kModel = 4;

    static BtLockLibrary& library();

    void TearDown() override;

    void startEmulator(std::vector<std::string> options = {});
    std::string cardFile(const std::string& name) const;
    bool cardFileExists(const std::string& name) const;
    void createControlFile(const std::string& name) const;
    void removeControlFile(const std::string& name) const;

    int writeCard(const GuestCard& card, BtLockLibrary& with = library(), int port = kPort);
    // Every read checks that the library stayed inside the buffers.
    ReadBack readCard(int sector, const std::string& password, BtLockLibrary& with = library(), int port = kPort);
    int eraseCard(int sector, const std::string& password);

    QTemporaryDir cards_;
    std::unique_ptr<EmulatorProcess> emulator_;
};

// Runs the operation and fails the test when it did not return within kOperationBound.
template <typename Operation>
auto withinBound(Operation operation)
{
    const auto started = std::chrono::steady_clock::now();
    auto result = operation();
    EXPECT_LT(std::chrono::steady_clock::now() - started, kOperationBound);
    return result;
}

} // namespace kb::encoder::test
