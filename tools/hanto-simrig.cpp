// hanto-simrig: a simulated radio on a pseudo-terminal, to try the program or
// hanto-rig without a transceiver. Prints the device to point Hanto at, then
// takes front-panel changes on standard input.
//
//   hanto-simrig --model TS-480 [--collision] [--no-echo]
//   hanto-simrig --winkeyer [--version 23]
//
// Commands: freq A|B HZ, mode A|B MODE (CW, USB, LSB, FM, AM, FSK, ...),
// vfo A|B, show, quit. For the WinKeyer (its port chosen in the settings as
// "WinKeyer:" and the device): knob 0..63, paddle on|off, show, quit.
#include "rig/RigTypes.h"

#include "SimulatedRadio.h"
#include "SimulatedWinKeyer.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace hanto;

namespace {

int runWinKeyer(const sim::WinKeyerOptions& options)
{
    sim::SimulatedWinKeyer keyer(options);
    std::cout << keyer.devicePath() << std::endl;
    std::cerr << "WinKeyer v" << options.version << " answering on " << keyer.devicePath()
              << " (choose \"WinKeyer:" << keyer.devicePath() << "\" as the keying output)\n";
    std::string line;
    bool quit = false;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, value;
        words >> command >> value;
        if (command == "quit") {
            quit = true;
            break;
        }
        if (command == "knob")
            keyer.turnKnob(std::atoi(value.c_str()));
        else if (command == "paddle")
            keyer.paddle(value == "on");
        else if (command != "show")
            std::cerr << "? " << line << "\n";
        std::cout << (keyer.hostOpen() ? "open" : "closed") << "  " << keyer.speed() << " WPM  sent: "
                  << keyer.sent() << std::endl;
    }
    if (!quit)
        ::pause();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int model = -1;
    bool winKeyer = false;
    sim::WinKeyerOptions keyerOptions;
    sim::RadioOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--model" && i + 1 < argc)
            model = rigModelFromText(argv[++i]);
        else if (arg == "--collision")
            options.icomCollision = true;
        else if (arg == "--no-echo")
            options.icomEcho = false;
        else if (arg == "--winkeyer")
            winKeyer = true;
        else if (arg == "--version" && i + 1 < argc)
            keyerOptions.version = std::atoi(argv[++i]);
    }
    if (winKeyer)
        return runWinKeyer(keyerOptions);
    const auto family = rigModel(model).family;
    if (model <= 0 || family == RigFamily::Rigctld) {
        std::cerr << "usage: hanto-simrig --model NAME [--collision] [--no-echo]\n"
                     "       hanto-simrig --winkeyer [--version N]\nmodels:";
        for (const auto& m : rigModels())
            if (m.code > 0 && m.family != RigFamily::Rigctld)
                std::cerr << ' ' << m.text;
        std::cerr << "\n";
        return 2;
    }
    sim::SimulatedRadio radio(model, options);
    std::cout << radio.devicePath() << std::endl;
    std::cerr << rigModel(model).text << " answering on " << radio.devicePath()
              << " (set Port1 or the band map's port to it)\n";
    std::string line;
    bool quit = false;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, vfo, value;
        words >> command >> vfo >> value;
        char v = vfo == "B" ? 'B' : 'A';
        if (command == "quit") {
            quit = true;
            break;
        }
        if (command == "freq" && std::atof(value.c_str()) > 0)
            radio.setFrequency(v, std::atof(value.c_str()));
        else if (command == "mode" && rigModeFromName(value) < kRigModeCount)
            radio.setMode(v, rigModeFromName(value));
        else if (command == "vfo")
            radio.setVfo(v);
        else if (command != "show")
            std::cerr << "? " << line << "\n";
        std::cout << "A " << static_cast<long long>(radio.frequency('A')) << " " << rigModeName(radio.mode('A'))
                  << "  B " << static_cast<long long>(radio.frequency('B')) << " " << rigModeName(radio.mode('B'))
                  << "  VFO " << radio.vfo() << (radio.ptt() ? "  TX" : "") << std::endl;
    }
    // Without a terminal (started in the background) the radio stays until it
    // is stopped.
    if (!quit)
        ::pause();
    return 0;
}
