/*
 * Builds a whole station for hub tests and feeds it keystrokes. The key helpers turn a character
 * or key into the KeyEvent a window would deliver. The Station constructor prepares the folder,
 * settings and time zone, then assembles the station around the fake engines. press and type go
 * through the console and handle queued messages after every key.
 */
#include "Station.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace hanto::test {

KeyEvent keyFor(char c)
{
    KeyEvent e;
    e.text = c;
    // A lower-case letter reports its upper-case form in `letter` but keeps the typed character in
    // text. Characters other than letters, digits and space keep KeyEvent's default key and carry
    // only text.
    if (c >= 'a' && c <= 'z') {
        e.key = Key::Letter;
        e.letter = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
        e.key = Key::Letter;
        e.letter = c;
    } else if (c >= '0' && c <= '9') {
        e.key = Key::Digit;
        e.letter = c;
    } else if (c == ' ') {
        e.key = Key::Space;
    }
    return e;
}

KeyEvent key(Key k, bool shift, bool ctrl, bool alt)
{
    KeyEvent e;
    e.key = k;
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    if (k == Key::Enter)
        e.text = '\r';
    return e;
}

KeyEvent letter(char c, bool shift, bool ctrl, bool alt)
{
    KeyEvent e = keyFor(c);
    e.shift = shift;
    e.ctrl = ctrl;
    e.alt = alt;
    // With Ctrl or Alt held a key produces no text, so only the key and letter reach the console.
    if (ctrl || alt)
        e.text = 0;
    return e;
}

Station::Station(std::string_view ini, const std::filesystem::path& shippedData)
{
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    // TZ is set before anything is assembled, so every local time the station computes is Japan
    // time.
    std::filesystem::copy(shippedData, dir / "dat",
                          std::filesystem::copy_options::recursive);
    dir.write("Hanto.ini", ini);
    settings.open(dir / "Hanto.ini");
    StationParts parts;
    parts.keyer = &keyer;
    parts.voice = &voice;
    parts.rig = &rig;
    parts.client = &net;
    parts.server = &server;
    assembly = std::make_unique<StationAssembly>(host, settings, AppPaths(dir.path()), parts);
    doc = &assembly->document();
    frame = &assembly->frame();
}

Station::~Station() { assembly.reset(); }

void Station::start()
{
    frame->createWindows();
    frame->setDocument(doc);
    frame->send(ContestReady{});
    process();
}

void Station::press(const KeyEvent& e)
{
    console().keyPress(e);
    process();
}

void Station::type(std::string_view text)
{
    for (char c : text)
        press(keyFor(c));
}

std::string Station::logFile() const { return doc->fileName(); }

} // namespace hanto::test
