/*
 * Starts the encoder emulator as a child process whose standard output is a pipe back to the test,
 * learns the device and folder it announces, and signals it to pause, resume, end or die.
 * spawnEmulator hands back the pid and the pipe's read end, readLine takes the announcement lines
 * through pending_, and awaitExit drains the pipe until it closes and then reaps the child. stop()
 * and kill() both close the pipe and set pid_ to -1, so the destructor sends no signal after
 * either.
 */
#include "EmulatorProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kb::encoder::test {

namespace {

constexpr std::chrono::seconds kStartTimeout {10};
constexpr std::chrono::seconds kStopTimeout {10};

// argv[0] is the emulator path; argv points into the strings of words, which live until the
// function returns.
pid_t spawnEmulator(const std::vector<std::string>& arguments, int& output)
{
    int ends[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except the copy that dup2 makes on its
    // standard output.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, ends[0]);
    std::vector<std::string> words {ENCODER_EMULATOR_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, ENCODER_EMULATOR_PATH, &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        throw std::runtime_error("cannot start the emulator");
    }
    output = ends[0];
    return pid;
}

// Waits for the end of the process through its output pipe, which closes when it
// exits; the exit status, or -1 when it did not end normally within the timeout.
int awaitExit(pid_t pid, int output, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The remaining time is recomputed on every pass, so a child that keeps writing cannot
        // stretch the wait past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waitFor {output, POLLIN, 0};
        // A zero from poll is a timeout; the child is killed and is still reaped below.
        if (left.count() <= 0 || ::poll(&waitFor, 1, static_cast<int>(left.count())) <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        char buffer[256];
        // Output is thrown away; a read of zero means every writer has closed.
        if (::read(output, buffer, sizeof buffer) <= 0)
            break;
    }
    ::close(output);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal gives -1, so a child killed after the timeout reports -1, while exit(2)
    // reports 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

EmulatorProcess::EmulatorProcess(const std::vector<std::string>& arguments)
{
    pid_ = spawnEmulator(arguments, output_);
    const std::string portLine = readLine();
    const std::string dirLine = readLine();
    // rfind at position 0 is a prefix test; the empty string from a readLine that timed out fails
    // it.
    if (portLine.rfind("PORT ", 0) != 0 || dirLine.rfind("DIR ", 0) != 0) {
        // A constructor that throws runs no destructor, so the child is stopped here.
        stop();
        throw std::runtime_error("the emulator did not announce its port: " + portLine);
    }
    // For example "PORT /dev/pts/4" gives "/dev/pts/4".
    device_ = portLine.substr(5);
    dir_ = dirLine.substr(4);
}

EmulatorProcess::~EmulatorProcess()
{
    if (pid_ > 0)
        stop();
}

// pending_ keeps the bytes read beyond a newline, so a DIR line that arrives in the same read as
// PORT is not lost. Each call gets its own kStartTimeout; a timeout, end-of-file or read error
// gives an empty string.
std::string EmulatorProcess::readLine()
{
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
        const auto end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waitFor {output_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waitFor, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char buffer[256];
        const ssize_t count = ::read(output_, buffer, sizeof buffer);
        if (count <= 0)
            return {};
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
}

void EmulatorProcess::pause()
{
    ::kill(pid_, SIGSTOP);
}

void EmulatorProcess::resume()
{
    ::kill(pid_, SIGCONT);
}

void EmulatorProcess::kill()
{
    ::kill(pid_, SIGKILL);
    awaitExit(pid_, output_, kStopTimeout);
    pid_ = -1;
}

// SIGCONT goes first because a stopped process leaves SIGTERM pending until it runs again.
int EmulatorProcess::stop()
{
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGTERM);
    const int status = awaitExit(pid_, output_, kStopTimeout);
    pid_ = -1;
    return status;
}

int runEmulatorToEnd(const std::vector<std::string>& arguments)
{
    int output = -1;
    const pid_t pid = spawnEmulator(arguments, output);
    return awaitExit(pid, output, kStopTimeout);
}

} // namespace kb::encoder::test
