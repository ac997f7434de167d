#pragma once
// A console on its own: the fake Host, a settings file in a temporary folder and
// a sink that records what the console sends and posts to the main frame.
#include "FakeEngines.h"
#include "FakeHost.h"
#include "TempDir.h"

#include "platform/KeyEvent.h"
#include "platform/Events.h"
#include "platform/Settings.h"
#include "console/ConsoleWindow.h"

#include <gtest/gtest.h>

#include "RecordingSink.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace hanto::test {

inline KeyEvent press(Key k, bool shift = false, bool ctrl = false, bool alt = false)
{
    KeyEvent e;
    e.key = k;
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    return e;
}

inline KeyEvent letterKey(char upper, bool shift = false, bool ctrl = false, bool alt = false)
{
    KeyEvent e;
    e.key = upper >= '0' && upper <= '9' ? Key::Digit : Key::Letter;
    e.letter = upper;
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    if (!ctrl && !alt)
        e.text = shift || e.key == Key::Digit ? upper : static_cast<char>(upper - 'A' + 'a');
    return e;
}

inline KeyEvent typed(char c)
{
    if (c >= 'a' && c <= 'z')
        return letterKey(static_cast<char>(c - 'a' + 'A'));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        KeyEvent e = letterKey(c);
        e.text = c;
        return e;
    }
    KeyEvent e;
    e.key = c == ' ' ? Key::Space : Key::Other;
    e.text = c;
    return e;
}

// What the console handed the keyer, in order: a text with its beacon flag, a
// stop, or one character of the type-ahead.
struct CwOrder {
    std::string text;
    bool beacon = false;
    bool stop = false;
    char character = 0;
};

inline std::vector<CwOrder> cwOrders(const RecordingSink& sink)
{
    std::vector<CwOrder> out;
    for (const Event& e : sink.posted) {
        if (const auto* send = std::get_if<SendCw>(&e))
            out.push_back({send->text, send->beacon, false, 0});
        else if (std::holds_alternative<StopCw>(e))
            out.push_back({"", false, true, 0});
        else if (const auto* c = std::get_if<SendCwCharacter>(&e))
            out.push_back({"", false, false, c->c});
    }
    return out;
}

class ConsoleTest : public ::testing::Test {
protected:
    explicit ConsoleTest(std::string_view ini = {})
    {
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
        dir.write("Hanto.ini", ini);
        settings.open(dir / "Hanto.ini");
        console = std::make_unique<ConsoleWindow>(host, settings, sink, dir / "wav");
        console->setVoicePlayer(&voice);
        console->setKeyerPresent(true);   // the sink stands for the keyer
        console->create();
        console->setContest("JA1ZZZ", "$V$P", "10", "ALLJA");
        sink.clear();
    }
    void type(std::string_view text)
    {
        for (char c : text)
            console->keyPress(typed(c));
    }
    void key(const KeyEvent& e) { console->keyPress(e); }
    std::vector<CwOrder> cw() const { return cwOrders(sink); }

    TempDir dir;
    FakeHost host;
    Settings settings;
    RecordingSink sink;
    FakeVoice voice;
    std::unique_ptr<ConsoleWindow> console;
};

} // namespace hanto::test
