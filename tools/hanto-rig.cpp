// hanto-rig: checks the CAT link to a radio before the contest. Runs the same rig
// session as the program, prints every new reading and every message the log
// would get, and takes commands on standard input.
//
//   hanto-rig --model TS-480 --port /dev/ttyUSB0 [--baud 4800] [--log FILE]
//   hanto-rig --model rigctld --port localhost:4532
//
// Commands: band B (1.9, 3.5, 7, ... 10G), mode M (CW, SSB, FM, AM, RTTY,
// Other), tune HZ MODE (rig mode: CW, USB, LSB, FM, ...), vfo A|B, ptt on|off,
// a direct command as typed in the console (KFA, I03, Y0000000001), quit.
#include "log/QsoCodes.h"
#include "platform/Events.h"
#include "rig/RigSession.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

using namespace hanto;

namespace {

std::mutex outputMutex;

void say(const std::string& line)
{
    std::lock_guard lock(outputMutex);
    std::cout << line << std::endl;
}

// Prints what the log would take from the radio; work for the GUI thread runs
// at once (there is no other thread to hand it to).
class PrintingSink : public EventSink {
public:
    void send(const Event& e) override { print(e); }
    void post(Event e) override { print(e); }

private:
    void print(const Event& e)
    {
        if (const auto* band = std::get_if<BandFromRig>(&e))
            say("log: band " + bandText(band->band));
        else if (const auto* mode = std::get_if<ModeFromRig>(&e))
            say("log: mode " + modeText(mode->mode));
        else if (const auto* status = std::get_if<StatusText>(&e))
            say("status: " + status->text);
        else if (const auto* task = std::get_if<GuiTask>(&e))
            task->run();
    }
};

int usage()
{
    std::cerr << "usage: hanto-rig --model NAME --port DEVICE|HOST:PORT [--baud 1200|4800|9600] [--log FILE]\n"
                 "models:";
    for (const auto& m : rigModels())
        std::cerr << ' ' << m.text;
    std::cerr << "\n";
    return 2;
}

const char* vfoName(int index)
{
    static const char* names[] = {"A", "B", "memory", "C"};
    return index >= 0 && index < 4 ? names[index] : "?";
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    if (argc % 2 == 0 || !options.count("--model") || !options.count("--port"))
        return usage();
    RigConfig config;
    config.model = rigModelFromText(options["--model"]);
    if (config.model == kRigModelNone && options["--model"] != "NONE") {
        std::cerr << "unknown model " << options["--model"] << "\n";
        return usage();
    }
    config.port = options["--port"];
    config.baud = options.count("--baud") ? std::atoi(options["--baud"].c_str()) : defaultBaud(config.model);
    if (normaliseBaud(config.baud) != config.baud) {
        std::cerr << "baud rate must be 1200, 4800 or 9600\n";
        return 2;
    }
    config.rigLog = options.count("--log") != 0;

    PrintingSink sink;
    RigSession session(sink);
    if (config.rigLog)
        session.setRigLogFile(options["--log"]);
    session.setMessageHandler([](const std::string& text) { say("radio: " + text); });
    struct Last {
        double hz = -1;
        int mode = -1;
    };
    Last last[4];
    session.setReadingHandler([&last](double hz, int mode, int vfo) {
        Last& l = last[vfo & 3];
        if (l.hz == hz && l.mode == mode)
            return;
        l = {hz, mode};
        auto band = bandOfKhz(hz / 1000.0);
        std::ostringstream line;
        line << "reading: " << static_cast<long long>(hz) << " Hz " << rigModeName(mode) << " VFO " << vfoName(vfo)
             << " band " << (band ? bandText(*band) : std::string("-"));
        say(line.str());
    });
    session.start(config);
    if (!session.waitUntilOpen(std::chrono::seconds(5))) {
        std::cerr << session.view().status << "\n";
        return 1;
    }
    say("open: " + session.view().status + " (" + rigModel(config.model).text + ")");

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, a, b;
        words >> command >> a >> b;
        if (command.empty())
            continue;
        if (command == "quit")
            break;
        const auto view = session.view();
        const auto band = bandOfKhz(view.currentHz / 1000.0);
        if (command == "band" && bandFromText(a) >= 0 && bandFromText(a) < kBandCount)
            session.setBand(bandFromText(a));
        else if (command == "mode" && modeFromText(a) >= 0)
            session.setMode(band.value_or(0), modeFromText(a));
        else if (command == "tune" && std::atof(a.c_str()) > 0)
            session.tuneTo(std::atof(a.c_str()), rigModeFromName(b));
        else if (command == "vfo" && (a == "A" || a == "B"))
            a == "A" ? session.selectVfoA() : session.selectVfoB();
        else if (command == "ptt" && (a == "on" || a == "off"))
            session.setPtt(a == "on");
        else if (command == "band" || command == "mode" || command == "tune" || command == "vfo" || command == "ptt")
            say("? " + line);
        else
            session.sendDirectCommand(line);
        if (!session.view().running && !session.view().open) {
            say("link closed: " + session.view().status);
            return 1;
        }
    }
    session.stop();
    return 0;
}
