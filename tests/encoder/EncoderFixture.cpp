/*
 * Gives each test an emulator whose cards live in the test's own temporary folder, reached as port
 * 1 through BTLOCK_PORT_1, and wraps the library's card calls so each is timed against
 * kOperationBound. Reads go into buffers followed by a zone of marker bytes. The zone is checked
 * after the call, so a write past the declared size fails the test. TearDown clears the variable
 * and, when an emulator was started, requires it to exit with status 0 on SIGTERM.
 */
#include "EncoderFixture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kb::encoder::test {

namespace {

constexpr std::size_t kCanarySize = 16;
constexpr char kCanary = '\x5A';

// A caller's buffer of the given size with a guard zone behind it.
template <std::size_t Size>
struct GuardedBuffer {
    std::array<char, Size + kCanarySize> bytes;

    // The whole array starts as the marker, so a buffer the library never touched reads back as
    // Size marker bytes.
    GuardedBuffer() { bytes.fill(kCanary); }
    char* data() { return bytes.data(); }

    std::string text() const
    {
        // The text stops at the first NUL within the first Size bytes, or takes all Size bytes
        // when there is none.
        const auto end = std::find(bytes.begin(), bytes.begin() + Size, '\0');
        return std::string(bytes.begin(), end);
    }

    bool guardIntact() const
    {
        return std::all_of(bytes.begin() + Size, bytes.end(), [](char c) { return c == kCanary; });
    }
};

} // namespace

BtLockLibrary& EncoderFixture::library()
{
    // Loaded on first use and shared by every test in the process.
    static BtLockLibrary loaded(BTLOCK_LIBRARY_PATH);
    return loaded;
}

void EncoderFixture::TearDown()
{
    ::unsetenv("BTLOCK_PORT_1");
    if (emulator_) {
        EXPECT_EQ(emulator_->stop(), 0) << "the emulator did not end cleanly on SIGTERM";
    }
}

void EncoderFixture::startEmulator(std::vector<std::string> options)
{
    // The folder goes first, ahead of the test's own options.
    options.insert(options.begin(), {"--dir", cards_.path().toStdString()});
    // Assigning destroys any earlier emulator, which stops it unless stop() or kill() already ran.
    emulator_ = std::make_unique<EmulatorProcess>(options);
    ::setenv("BTLOCK_PORT_1", emulator_->device().c_str(), 1);
}

std::string EncoderFixture::cardFile(const std::string& name) const
{
    std::ifstream file(cards_.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string.
    text << file.rdbuf();
    return text.str();
}

bool EncoderFixture::cardFileExists(const std::string& name) const
{
    return std::filesystem::exists(cards_.filePath(QString::fromStdString(name)).toStdString());
}

void EncoderFixture::createControlFile(const std::string& name) const
{
    // The temporary stream creates or empties the file and closes it at once.
    std::ofstream(cards_.filePath(QString::fromStdString(name)).toStdString());
}

void EncoderFixture::removeControlFile(const std::string& name) const
{
    std::filesystem::remove(cards_.filePath(QString::fromStdString(name)).toStdString());
}

int EncoderFixture::writeCard(const GuestCard& card, BtLockLibrary& with, int port)
{
    return withinBound([&] {
        return with.writeGuestCard(port, kModel, card.sector, card.password.c_str(), card.lock, card.lockAgain,
                                   card.issue, card.room.c_str(), card.shortField.c_str(), card.longField.c_str(),
                                   card.start.c_str(), card.end.c_str());
    });
}

ReadBack EncoderFixture::readCard(int sector, const std::string& password, BtLockLibrary& with, int port)
{
    GuardedBuffer<BTLOCK_ROOM_BUFFER_SIZE> room;
    GuardedBuffer<BTLOCK_SHORT_FIELD_BUFFER_SIZE> shortField;
    GuardedBuffer<BTLOCK_LONG_FIELD_BUFFER_SIZE> longField;
    GuardedBuffer<BTLOCK_TIME_BUFFER_SIZE> start;
    GuardedBuffer<BTLOCK_TIME_BUFFER_SIZE> end;
    ReadBack back;
    // Lock, lockAgain and issue start at 0, so after a failed read the test can see whether the
    // library wrote them.
    back.card = GuestCard {sector, password, 0, 0, 0, {}, {}, {}, {}, {}};
    back.result = withinBound([&] {
        return with.readGuestCard(port, kModel, sector, password.c_str(), &back.card.lock, &back.card.lockAgain,
                                  &back.card.issue, room.data(), shortField.data(), longField.data(), start.data(),
                                  end.data());
    });
    EXPECT_TRUE(room.guardIntact() && shortField.guardIntact() && longField.guardIntact() && start.guardIntact()
                && end.guardIntact())
        << "the library wrote past a read buffer";
    back.card.room = room.text();
    back.card.shortField = shortField.text();
    back.card.longField = longField.text();
    back.card.start = start.text();
    back.card.end = end.text();
    return back;
}

int EncoderFixture::eraseCard(int sector, const std::string& password)
{
    return withinBound([&] { return library().eraseGuestCard(kPort, kModel, sector, password.c_str()); });
}

} // namespace kb::encoder::test
