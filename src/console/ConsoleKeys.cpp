// The console's key table. Each row names a key (with its modifiers and where
// the focus must be) and what it does; the same row answers whether the console
// claims the key ahead of the menu shortcuts and what the key does once it
// comes, so the two can never disagree. Keys act before the field sees them
// (and are then not typed); typed characters act only when they come from the
// keyboard.
#include "platform/AssistantWindows.h"
#include "console/ConsoleWindow.h"
#include "console/RigCommandText.h"

#include <array>
#include <string_view>

namespace hanto {
namespace {

// Whether a modifier must be held, must not be, or does not matter.
enum class Mod { No, Yes, Any };

// Where the focus must be for a row to apply.
enum class Where {
    Anywhere,
    Callsign,
    CallsignOrNumber,
    EntryField,          // callsign, received number or memo
    NotOperatorOrMemo,   // there these letters are typed
    SpaceFields,         // callsign, received report, received number, operator
    TabCommits,          // the callsign, with the Tab key mode ("Console"/"KeyMode" 1)
};

// The keys a row covers: a run of named keys, or letters or digits, or typed
// characters (Key::Other), each listed in `chars`.
struct Keys {
    Key first;
    Key last;
    std::string_view chars;
};
constexpr Keys one(Key k) { return {k, k, {}}; }
constexpr Keys letters(std::string_view chars) { return {Key::Letter, Key::Letter, chars}; }
constexpr Keys digits(std::string_view chars) { return {Key::Digit, Key::Digit, chars}; }
constexpr Keys typed(std::string_view chars) { return {Key::Other, Key::Other, chars}; }

bool modMatches(Mod m, bool held) { return m == Mod::Any || (m == Mod::Yes) == held; }

} // namespace

// The table, a friend of the console: its actions reach the console's insides.
struct ConsoleKeyTable {
    using Action = void (*)(ConsoleWindow&, const KeyEvent&);
    struct Row {
        Keys keys;
        Mod shift, ctrl, alt;
        Where where;
        Action action;
    };

    static bool holds(const ConsoleWindow& c, Where where)
    {
        const ConsoleField f = c.focus_;
        switch (where) {
        case Where::Anywhere: return true;
        case Where::Callsign: return f == ConsoleField::Callsign;
        case Where::CallsignOrNumber: return f == ConsoleField::Callsign || f == ConsoleField::ReceivedNumber;
        case Where::EntryField: return c.isEntryField(f);
        case Where::NotOperatorOrMemo: return !c.inOperatorOrMemo();
        case Where::SpaceFields:
            return f == ConsoleField::Callsign || f == ConsoleField::ReceivedRst ||
                   f == ConsoleField::ReceivedNumber || f == ConsoleField::Operator;
        case Where::TabCommits: return f == ConsoleField::Callsign && c.keyMode_ == 1;
        }
        return false;
    }

    static bool covers(const Keys& keys, const KeyEvent& e)
    {
        if (keys.first == Key::Other)
            return e.fromKeyboard && e.text != 0 && keys.chars.find(e.text) != std::string_view::npos;
        if (e.key < keys.first || e.key > keys.last)
            return false;
        if (e.key == Key::Letter || e.key == Key::Digit)
            return keys.chars.find(e.letter) != std::string_view::npos;
        return true;
    }

    // The first row for the key where the focus is now; nothing when the
    // console leaves the key alone. Rows of typed characters are looked at only
    // when `typedToo`.
    static const Row* find(const ConsoleWindow& c, const KeyEvent& e, bool keys, bool typedToo)
    {
        for (const Row& row : rows) {
            const bool typedRow = row.keys.first == Key::Other;
            if ((typedRow && !typedToo) || (!typedRow && !keys))
                continue;
            if (covers(row.keys, e) && modMatches(row.shift, e.shift) && modMatches(row.ctrl, e.ctrl) &&
                modMatches(row.alt, e.alt) && holds(c, row.where))
                return &row;
        }
        return nullptr;
    }

    // ---- what the keys do -----------------------------------------------------------
    static void hideConsole(ConsoleWindow& c, const KeyEvent&)
    {
        if (c.window_)
            c.window_->visible = false;
        c.changed();
    }
    static void focusWindow(ConsoleWindow& c, const KeyEvent& e)
    {
        c.frame_.post(FocusWindow{*windowOfNumber(e.letter - '0')});
    }
    static void bandDown(ConsoleWindow& c, const KeyEvent&)
    {
        c.bandStep(false);
        c.bandKeyPending_ = true;
    }
    static void bandUp(ConsoleWindow& c, const KeyEvent&)
    {
        c.bandStep(true);
        c.bandKeyPending_ = true;
    }
    static void modeDown(ConsoleWindow& c, const KeyEvent&)
    {
        c.modeStep(false);
        c.modeKeyPending_ = true;
    }
    static void modeUp(ConsoleWindow& c, const KeyEvent&)
    {
        c.modeStep(true);
        c.modeKeyPending_ = true;
    }
    static void powerDown(ConsoleWindow& c, const KeyEvent&) { c.powerStep(false); }
    static void powerUp(ConsoleWindow& c, const KeyEvent&) { c.powerStep(true); }
    // R, S and T step the first, second and third digit of the received report.
    static void reportDown(ConsoleWindow& c, const KeyEvent& e) { c.stepReceivedRst(e.letter - 'R' + 1, false); }
    static void reportUp(ConsoleWindow& c, const KeyEvent& e) { c.stepReceivedRst(e.letter - 'R' + 1, true); }
    static void runMode(ConsoleWindow& c, const KeyEvent&) { c.toggleRunMode(); }
    static void markOnBandMap(ConsoleWindow& c, const KeyEvent&)
    {
        c.frame_.post(MarkOnBandMap{c.callsign_.text, c.number_.text});
    }
    static void rateWindow(ConsoleWindow& c, const KeyEvent&) { c.frame_.post(FocusWindow{Window::Rate}); }
    static void help(ConsoleWindow& c, const KeyEvent&) { c.frame_.post(HelpWanted{Window::Console}); }
    static void cqRepeat(ConsoleWindow& c, const KeyEvent&) { c.startCqRepeat(false); }
    static void cqRepeatWhileTyping(ConsoleWindow& c, const KeyEvent&) { c.startCqRepeat(true); }
    static void cwSpeed(ConsoleWindow& c, const KeyEvent& e)
    {
        c.frame_.post(CwSpeedStep{e.letter == 'Q' ? 1 : -1});
    }
    static void caretToStart(ConsoleWindow& c, const KeyEvent&) { c.select(c.focus_, 0, 0); }
    static void caretToEnd(ConsoleWindow& c, const KeyEvent&)
    {
        const std::size_t end = c.field(c.focus_).text.size();
        c.select(c.focus_, end, end);
    }
    static void clearField(ConsoleWindow& c, const KeyEvent&)
    {
        if (c.focus_ == ConsoleField::Callsign)
            c.dupe_ = false;
        c.setFieldText(c.focus_, "");
    }
    static void clearEntry(ConsoleWindow& c, const KeyEvent&)
    {
        for (ConsoleField f : {ConsoleField::Callsign, ConsoleField::ReceivedNumber, ConsoleField::Memo})
            c.setText(f, "");
        c.dupe_ = false;
        c.setFocus(ConsoleField::Callsign);
    }
    static void toKeyingBoard(ConsoleWindow& c, const KeyEvent&)
    {
        c.frame_.post(FocusWindow{Window::Keying, Control::KeyingInput});
    }
    static void toNetwork(ConsoleWindow& c, const KeyEvent&)
    {
        c.frame_.post(FocusWindow{Window::Network, Control::NetworkInput});
    }
    static void toBandMap(ConsoleWindow& c, const KeyEvent&)
    {
        c.frame_.post(FocusWindow{Window::BandMap, Control::BandMapList});
    }
    static void commit(ConsoleWindow& c, const KeyEvent& e) { c.commit(e.shift); }
    static void commitPlain(ConsoleWindow& c, const KeyEvent&) { c.commit(false); }
    static void space(ConsoleWindow& c, const KeyEvent&) { c.handleSpace(); }
    static void escape(ConsoleWindow& c, const KeyEvent&) { c.handleEscape(); }
    static void togglePtt(ConsoleWindow& c, const KeyEvent&) { c.postCommand(",PTT"); }
    static void memory(ConsoleWindow& c, const KeyEvent& e) { c.sendMemory(e.functionNumber(), false); }
    // ";" ends a typed rig command ("KFA", "I0700", "VB") without ever turning
    // a callsign into one; otherwise it commits like "+".
    static void semicolon(ConsoleWindow& c, const KeyEvent&)
    {
        if (c.focus_ == ConsoleField::Callsign && isTypedRigCommand(c.callsign_.text)) {
            c.postCommand(c.callsign_.text);
            c.setFieldText(ConsoleField::Callsign, "");
            return;
        }
        c.commit(false);
    }
    static void askAgain(ConsoleWindow& c, const KeyEvent&)
    {
        c.sendMemory(c.focus_ == ConsoleField::Callsign ? 6 : 5, false);
    }

    static constexpr Mod N = Mod::No, Y = Mod::Yes, A = Mod::Any;

    // First match wins.
    static constexpr std::array<Row, 36> rows = {{
        // keys                    Shift Ctrl Alt  where                      what it does
        {digits("0"),              A,    Y,   N,   Where::Anywhere,           hideConsole},
        {digits("123456789"),      A,    Y,   N,   Where::Anywhere,           focusWindow},
        {letters("B"),             Y,    Y,   N,   Where::Anywhere,           bandDown},
        {letters("M"),             Y,    Y,   N,   Where::Anywhere,           modeDown},
        {letters("P"),             Y,    Y,   N,   Where::Anywhere,           powerDown},
        {letters("RST"),           Y,    Y,   N,   Where::NotOperatorOrMemo,  reportDown},
        {letters("N"),             N,    Y,   N,   Where::Anywhere,           markOnBandMap},
        {letters("R"),             N,    Y,   N,   Where::Anywhere,           rateWindow},
        {letters("H"),             N,    Y,   N,   Where::Anywhere,           help},
        {letters("Z"),             N,    Y,   N,   Where::Callsign,           cqRepeat},
        {letters("QS"),            N,    Y,   N,   Where::Callsign,           cwSpeed},
        {letters("AT"),            N,    Y,   N,   Where::EntryField,         caretToStart},
        {letters("E"),             N,    Y,   N,   Where::EntryField,         caretToEnd},
        {letters("W"),             N,    Y,   N,   Where::EntryField,         clearField},
        {letters("K"),             N,    Y,   N,   Where::EntryField,         clearEntry},
        {letters("B"),             Y,    N,   N,   Where::NotOperatorOrMemo,  bandUp},
        {letters("M"),             Y,    N,   N,   Where::NotOperatorOrMemo,  modeUp},
        {letters("P"),             Y,    N,   N,   Where::NotOperatorOrMemo,  powerUp},
        {letters("RST"),           Y,    N,   N,   Where::NotOperatorOrMemo,  reportUp},
        {letters("F"),             Y,    N,   N,   Where::NotOperatorOrMemo,  runMode},
        {letters("Z"),             Y,    N,   N,   Where::Callsign,           cqRepeatWhileTyping},
        {letters("K"),             N,    N,   Y,   Where::Callsign,           toKeyingBoard},
        {letters("Z"),             N,    N,   Y,   Where::Callsign,           toNetwork},
        {letters("B"),             N,    N,   Y,   Where::Callsign,           toBandMap},
        {one(Key::Enter),          A,    A,   A,   Where::Anywhere,           commit},
        {one(Key::Down),           A,    A,   A,   Where::CallsignOrNumber,   commit},
        {one(Key::Insert),         A,    A,   A,   Where::Callsign,           commit},
        {one(Key::Tab),            N,    N,   N,   Where::TabCommits,         commitPlain},
        {one(Key::Space),          A,    A,   A,   Where::SpaceFields,        space},
        {one(Key::Escape),         A,    A,   A,   Where::Anywhere,           escape},
        {one(Key::NoConvert),      A,    A,   A,   Where::Callsign,           togglePtt},
        {{Key::F1, Key::F8, {}},   N,    N,   N,   Where::Anywhere,           memory},
        {typed(";"),               A,    A,   A,   Where::CallsignOrNumber,   semicolon},
        {typed("+"),               A,    A,   A,   Where::CallsignOrNumber,   commitPlain},
        {typed("?"),               A,    A,   A,   Where::CallsignOrNumber,   askAgain},
        {typed("\\"),              A,    A,   A,   Where::Callsign,           togglePtt},
    }};
};

void ConsoleWindow::keyPress(const KeyEvent& e)
{
    if (keyDown(e))
        return;
    if (e.text == 0)
        return;
    if (character(e.text, e.fromKeyboard))
        return;
    // Control characters are never typed into the fields.
    if (static_cast<unsigned char>(e.text) >= 0x20 && !e.ctrl && !e.alt)
        insertText(std::string(1, e.text));
}

bool ConsoleWindow::keyDown(const KeyEvent& e)
{
    const ConsoleKeyTable::Row* row = ConsoleKeyTable::find(*this, e, true, false);
    if (!row)
        return false;
    row->action(*this, e);
    return true;
}

bool ConsoleWindow::character(char c, bool fromKeyboard)
{
    KeyEvent e;
    e.text = c;
    e.fromKeyboard = fromKeyboard;
    const ConsoleKeyTable::Row* row = ConsoleKeyTable::find(*this, e, false, true);
    if (!row)
        return false;
    row->action(*this, e);
    return true;
}

bool ConsoleWindow::claimsKey(const KeyEvent& e) const
{
    return ConsoleKeyTable::find(*this, e, true, true) != nullptr;
}

void ConsoleWindow::handleSpace()
{
    if (focus_ != ConsoleField::ReceivedNumber) {
        // Callsign or received report: the number this station sent last time,
        // and on to the number. The operator field takes no blank.
        if (focus_ != ConsoleField::Operator) {
            frame_.post(RecallNumber{callsign_.text});
            setFocus(ConsoleField::ReceivedNumber);
        }
        return;
    }
    setFocus(ConsoleField::Callsign);
    // A "." stands for a character not copied yet: put the caret on it so
    // the next key replaces it.
    std::size_t dot = callsign_.text.find('.');
    if (dot != std::string::npos)
        select(ConsoleField::Callsign, dot, dot + 1);
}

void ConsoleWindow::handleEscape()
{
    if (focus_ != ConsoleField::Callsign) {
        setFocus(ConsoleField::Callsign);
        return;
    }
    const std::int64_t now = host_.steadyMs();
    const bool second = escapeAt_ >= 0 && now - escapeAt_ <= kDoubleEscapeMs;
    stopSending();
    restoreStatus();
    if (second) {
        escapeAt_ = -1;
        setFocus(ConsoleField::None);
    } else {
        escapeAt_ = now;
    }
}

void ConsoleWindow::keyUp(const KeyEvent& e)
{
    // The rig follows a band or mode changed from the keyboard once the key is
    // let go, so that holding the key does not flood the rig with commands.
    const bool b = e.is('B') && bandKeyPending_;
    const bool m = e.is('M') && modeKeyPending_;
    if (b)
        bandKeyPending_ = false;
    if (m)
        modeKeyPending_ = false;
    if (inOperatorOrMemo())
        return;
    if (b)
        frame_.post(BandFromConsole{band_});
    if (m)
        frame_.post(ModeFromConsole{mode_});
}

void ConsoleWindow::postCommand(std::string text) { frame_.post(ConsoleCommand{std::move(text)}); }

} // namespace hanto
