#include "Station.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace hanto::test {

KeyEvent keyFor(char c)
{
    KeyEvent e;
    e.text = c;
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
    if (ctrl || alt)
        e.text = 0;
    return e;
}

Station::Station(std::string_view ini, const std::filesystem::path& shippedData)
{
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    std::filesystem::copy(shippedData, dir / "dat",
                          std::filesystem::copy_options::recursive);
    dir.write("Hanto.ini", ini);
    settings.open(dir / "Hanto.ini");
    doc = std::make_unique<CHantoDoc>(host, settings, AppPaths(dir.path()));
    frame = std::make_unique<CMainFrame>(host, settings, AppPaths(dir.path()));
    frame->attachKeyer(&keyer);
    frame->attachRig(&rig);
    frame->attachNetwork(&net, &server);
    frame->attachVoice(&voice);
}

Station::~Station()
{
    frame.reset();
    doc.reset();
}

void Station::start()
{
    frame->createWindows();
    frame->setDocument(doc.get());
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
