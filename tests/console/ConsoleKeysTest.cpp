// The console's key table: a key the console acts on is a key it claims ahead
// of the menu shortcuts, and the other way round, for every key, modifier and
// focus; and the keys the two once disagreed on.
#include "ConsoleFixture.h"

#include <string>

namespace hanto::test {
namespace {

// Every key the shell can pass in: the named keys, each letter and digit, and
// typed characters (the ones the console acts on and a few it does not).
std::vector<KeyEvent> everyKey()
{
    std::vector<KeyEvent> keys;
    for (Key k : {Key::Enter, Key::Down, Key::Insert, Key::Tab, Key::Space, Key::Escape, Key::F1, Key::F2,
                  Key::F3, Key::F4, Key::F5, Key::F6, Key::F7, Key::F8, Key::NoConvert}) {
        KeyEvent e;
        e.key = k;
        keys.push_back(e);
    }
    for (char c = 'A'; c <= 'Z'; ++c)
        keys.push_back(letterKey(c));
    for (char c = '0'; c <= '9'; ++c)
        keys.push_back(letterKey(c));
    for (char c : std::string(";+?\\,./-")) {
        KeyEvent e;
        e.text = c;
        keys.push_back(e);
    }
    return keys;
}

std::string describe(const KeyEvent& e, ConsoleField focus, int keyMode)
{
    std::string s = std::string(e.ctrl ? "Ctrl+" : "") + (e.alt ? "Alt+" : "") + (e.shift ? "Shift+" : "");
    if (e.key == Key::Letter || e.key == Key::Digit)
        s += e.letter;
    else if (e.key == Key::Other)
        s += std::string("'") + e.text + "'";
    else
        s += "key " + std::to_string(static_cast<int>(e.key));
    return s + " in field " + std::to_string(static_cast<int>(focus)) + ", key mode " + std::to_string(keyMode);
}

class ConsoleKeys : public ConsoleTest {
protected:
    // A console of its own for each key, as the key may change what it holds.
    std::unique_ptr<ConsoleWindow> freshConsole(ConsoleField focus, int keyMode)
    {
        // Not created: nothing is read from or written back to the settings.
        auto c = std::make_unique<ConsoleWindow>(host, settings, sink, dir / "wav");
        c->setKeyerPresent(true);
        c->setContest("JA1ZZZ", "$V$P", "10", "ALLJA");
        c->setKeyMode(keyMode);
        c->setFieldText(ConsoleField::Callsign, "JA1ABC");
        c->setFocus(focus);
        return c;
    }
};

TEST_F(ConsoleKeys, EveryKeyTheConsoleActsOnIsClaimedAndNoOther)
{
    const ConsoleField fields[] = {ConsoleField::None,           ConsoleField::Callsign, ConsoleField::ReceivedRst,
                                   ConsoleField::ReceivedNumber, ConsoleField::Operator, ConsoleField::Memo,
                                   ConsoleField::SentRst};
    int claimed = 0;
    for (const KeyEvent& plain : everyKey()) {
        for (int mods = 0; mods < 8; ++mods) {
            KeyEvent e = plain;
            e.shift = mods & 1;
            e.ctrl = mods & 2;
            e.alt = mods & 4;
            for (ConsoleField focus : fields) {
                for (int keyMode : {0, 1}) {
                    auto c = freshConsole(focus, keyMode);
                    const bool claims = c->claimsKey(e);
                    const bool acted = c->keyDown(e) || (e.text != 0 && c->character(e.text, e.fromKeyboard));
                    EXPECT_EQ(claims, acted) << describe(e, focus, keyMode);
                    claimed += claims ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(claimed, 0);
}

// The keys the old pair of switches disagreed on, and some it agreed on.
TEST_F(ConsoleKeys, ClaimsWhereTheFocusIs)
{
    struct Case {
        KeyEvent key;
        ConsoleField focus;
        bool claimed;
    };
    const Case cases[] = {
        {letterKey('B', false, false, true), ConsoleField::Callsign, true},   // Alt+B: the band map
        {letterKey('K', false, false, true), ConsoleField::Callsign, true},
        {letterKey('B', false, false, true), ConsoleField::Memo, false},
        {letterKey('N', false, true), ConsoleField::Memo, true},               // Ctrl+N: not a new log
        {letterKey('A', false, true), ConsoleField::Operator, false},          // the log's Ctrl+A there
        {letterKey('A', false, true), ConsoleField::Memo, true},
        {letterKey('B', true), ConsoleField::Memo, false},                     // typed there
        {letterKey('B', true), ConsoleField::Callsign, true},
        {letterKey('0', false, true), ConsoleField::Memo, true},
        {press(Key::Space), ConsoleField::Memo, false},
        {press(Key::Down), ConsoleField::Memo, false},
        {press(Key::Tab), ConsoleField::Callsign, false},                      // key mode 0
        {press(Key::Enter, false, true), ConsoleField::Callsign, true},        // Ctrl+Enter commits
        {press(Key::F1, true), ConsoleField::Callsign, false},
        {typed(';'), ConsoleField::Callsign, true},
        {typed(';'), ConsoleField::Memo, false},
    };
    for (const Case& c : cases) {
        console->setFocus(c.focus);
        EXPECT_EQ(console->claimsKey(c.key), c.claimed) << describe(c.key, c.focus, 0);
    }
}

TEST_F(ConsoleKeys, AltBInTheCallsignGoesToTheBandMap)
{
    ASSERT_TRUE(console->claimsKey(letterKey('B', false, false, true)));
    key(letterKey('B', false, false, true));
    const auto focus = sink.postedOf<FocusWindow>();
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].window, Window::BandMap);
    EXPECT_EQ(focus[0].control, Control::BandMapList);
    EXPECT_EQ(console->callsign(), "");   // not typed
}

} // namespace
} // namespace hanto::test
