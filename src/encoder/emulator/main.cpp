/*
 * Starts the emulator: parses the options, prepares the card folder and devices, prints where to
 * connect, and serves until stopped. Exits 2 on bad options and 1 on failure.
 */
#include "encoder/emulator/CardField.h"
#include "encoder/emulator/EmulatorOptions.h"
#include "encoder/emulator/EncoderDevice.h"
#include "encoder/emulator/LineServer.h"
#include "encoder/emulator/PseudoTerminal.h"
#include "encoder/emulator/StopSignal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string newTemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "encoder-emulator-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the returned pattern is the created folder's path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a folder for the cards");
    return pattern;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace kb::encoder;
    std::string error;
    const auto options = parseEmulatorOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "encoder-emulator: " << error << '\n' << kEmulatorUsage;
        return 2;
    }
    try {
        // An empty dir option means a fresh temporary folder.
        CardField field(options->dir.empty() ? newTemporaryFolder() : options->dir);
        if (options->noCard)
            field.takeCardOut();
        EncoderDevice device(field, options->password);
        // Installed before the port is printed, so a stop sent as soon as the port is known is
        // caught.
        StopSignal stop;
        PseudoTerminal terminal;
        // std::endl flushes, so a process reading this output learns the port and folder before
        // the emulator blocks in run().
        std::cout << "PORT " << terminal.devicePath() << '\n'
                  << "DIR " << field.folder().string() << std::endl;
        LineServer server(terminal, device, *options, stop.fd());
        if (!server.run()) {
            std::cerr << "encoder-emulator: the terminal failed\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "encoder-emulator: " << failure.what() << '\n';
        return 1;
    }
}
