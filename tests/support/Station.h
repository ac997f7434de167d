#pragma once
// A whole station for hub tests: a program folder in a temporary directory with
// the shipped data files, a settings file, the fake Host, and the station as the
// program assembles it (the log document, the main frame with its console) with
// recording engines in place of the keyer, voice, rig and network. Local time is Japan time
// (TZ "JST-9"), so stored QSO times are the fake clock plus nine hours.
#include "FakeEngines.h"
#include "FakeHost.h"
#include "TempDir.h"

#include "platform/KeyEvent.h"
#include "app/MainFrame.h"
#include "app/StationAssembly.h"
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#ifndef HANTO_SOURCE_DIR
#define HANTO_SOURCE_DIR "."
#endif

namespace hanto::test {

// A key press as the Qt window would pass it.
KeyEvent keyFor(char c);
KeyEvent key(Key k, bool shift = false, bool ctrl = false, bool alt = false);
KeyEvent letter(char c, bool shift = false, bool ctrl = false, bool alt = false);

class Station {
public:
    // `ini` is the text of Hanto.ini before start-up.
    explicit Station(std::string_view ini = {}) : Station(ini, HANTO_SOURCE_DIR "/dat") {}
    Station(std::string_view ini, const std::filesystem::path& shippedData);
    ~Station();

    // Creates the windows, attaches the document and runs the contest start-up.
    void start();
    std::size_t process() { return frame->processEvents(); }

    // Types text into the focused console field, one key at a time, handling
    // the queued messages after each key as the GUI loop would.
    void type(std::string_view text);
    void press(const KeyEvent& e);

    ConsoleWindow& console() { return frame->console(); }
    std::string logFile() const;

    TempDir dir;
    FakeHost host;
    Settings settings;
    FakeKeyer keyer;
    FakeRig rig;
    FakeNetwork net;
    FakeServer server;
    FakeVoice voice;
    std::unique_ptr<StationAssembly> assembly;
    CHantoDoc* doc = nullptr;
    CMainFrame* frame = nullptr;
};

} // namespace hanto::test
