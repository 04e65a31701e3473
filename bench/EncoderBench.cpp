// A guest card written end to end (library, pseudo-terminal, emulator and back)
// against the time the same frames need on a serial line at the port's speed.
// The emulator holds every reply for that line time, so the ratio shows what the
// library and the operating system add on top of the wire.
#include "encoder/btlock57L.h"
#include "encoder/protocol/Frame.h"
#include "encoder/protocol/Messages.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace kb::encoder;

const CardAccess kAccess {4, 3, "otel"};
const CardData kCard {CardKind::Guest, 1205, 1205, 1, "01205S", "0000", "00000000", "2406151400", "2406171200"};

// The emulator for the length of one benchmark, its cards in a folder of its own.
class Emulator {
public:
    explicit Emulator(int baud) : dir_(std::filesystem::temp_directory_path() / ("encoder-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir_);
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        std::string program = ENCODER_EMULATOR_PATH;
        std::string dirOption = "--dir", dir = dir_.string(), baudOption = "--baud", speed = std::to_string(baud);
        char* argv[] = {program.data(), dirOption.data(), dir.data(), baudOption.data(), speed.data(), nullptr};
        const int failed = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (failed != 0)
            throw std::runtime_error("cannot start the emulator");
        // The first line names the port; reading it blocks until the emulator is ready.
        std::string line;
        char c = 0;
        while (::read(ends[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(ends[0]);
        if (line.rfind("PORT ", 0) != 0)
            throw std::runtime_error("the emulator named no port");
        ::setenv("BTLOCK_PORT_1", line.substr(5).c_str(), 1);
        ::setenv("BTLOCK_BAUD", speed.c_str(), 1);
    }

    ~Emulator()
    {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
};

std::chrono::duration<double> lineTime(std::size_t bytes, int baud)
{
    return std::chrono::duration<double>(static_cast<double>(bytes) * 10.0 / baud);
}

void writeGuestCard(benchmark::State& state)
{
    const int baud = static_cast<int>(state.range(0));
    Emulator emulator(baud);
    const std::size_t bytes = encodeFrame(Frame {0x10, 0, encodeWriteCardRequest({kAccess, kCard})}).size()
        + encodeFrame(Frame {0x90, 0, encodeStatusReply(Status::Ok)}).size();
    std::chrono::duration<double> spent {0};
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const int result = Write_Guest_Card(1, kAccess.model, kAccess.sector, kAccess.password.c_str(),
                                            kCard.lockNumber, kCard.lockNumberAgain, kCard.issue, kCard.room.c_str(),
                                            kCard.shortField.c_str(), kCard.longField.c_str(), kCard.start.c_str(),
                                            kCard.end.c_str());
        spent += std::chrono::steady_clock::now() - started;
        if (result != BTLOCK_OK) {
            state.SkipWithError("the card write failed");
            break;
        }
    }
    const double line = lineTime(bytes, baud).count();
    state.counters["frame_bytes"] = static_cast<double>(bytes);
    state.counters["line_ms"] = line * 1000.0;
    state.counters["ratio"] = spent.count() / static_cast<double>(state.iterations()) / line;
}

BENCHMARK(writeGuestCard)->Arg(9600)->Arg(115200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
