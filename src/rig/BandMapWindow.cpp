#include "rig/BandMapWindow.h"

#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "platform/SystemLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace hanto {
namespace {

std::vector<std::string> splitTabs(const std::string& text)
{
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

} // namespace

BandMapWindow::BandMapWindow(Host& host, Settings& settings, MessageSink& frame)
    : host_(host), settings_(settings), frame_(frame), session_(frame)
{
    // Radio errors come from the I/O thread; the box opens on the GUI thread.
    session_.setMessageHandler([this](const std::string& text) {
        frame_.postTask([this, text] { host_.messageBox(text, Buttons::Ok, Icon::Warning); });
    });
}

BandMapWindow::~BandMapWindow() { session_.stop(); }

void BandMapWindow::create(const std::filesystem::path& systemFolder, std::time_t now)
{
    if (created_)
        return;
    created_ = true;
    session_.setRigLogFile(systemFolder / timeStampedName(now, "r"));
    host_.startTimer(kAgeingTimer, kAgeingPeriodMs, this);
    loadSettings();
}

void BandMapWindow::destroy()
{
    if (!created_)
        return;
    created_ = false;
    host_.stopTimer(kAgeingTimer, this);
    session_.stop();
    writeSettings();
}

void BandMapWindow::loadSettings()
{
    RigConfig c;
    c.model = rigModelFromText(readText(settings_, keys::RigModel));
    c.port = readText(settings_, keys::RigPort);
    c.baud = normaliseBaud(readInt(settings_, keys::RigBaud, defaultBaud(c.model)));
    c.rigPtt = readFlag(settings_, keys::RigPtt);
    c.rigLog = readFlag(settings_, keys::RigLog);
    stay_ = readInt(settings_, keys::BandMapStay);
    config_ = c;
    session_.start(config_);
}

void BandMapWindow::writeSettings()
{
    Settings::Batch batch(settings_);
    write(settings_, keys::RigPort, config_.port);
    write(settings_, keys::RigModel, rigModel(config_.model).text);
    write(settings_, keys::RigBaud, config_.baud);
    write(settings_, keys::RigLog, config_.rigLog);
    write(settings_, keys::BandMapStay, stay_);
}

void BandMapWindow::restart()
{
    session_.start(config_);
    // A choice made here is the operator's setting from now on; the settings
    // sheet reads the same keys.
    writeSettings();
}

// ---- the list -------------------------------------------------------------------

void BandMapWindow::insert(const std::string& text)
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&text](const Entry& e) { return e.text == text; }),
                   entries_.end());
    auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                               [](const std::string& t, const Entry& e) { return t < e.text; });
    entries_.insert(at, Entry{text, stay_});
}

std::string BandMapWindow::addEntry(const std::string& callsign, const std::string& number)
{
    const RigView v = session_.view();
    if (v.currentHz == 0 || callsign.empty())
        return {};
    char hz[40];
    std::snprintf(hz, sizeof hz, "%0.lf", v.currentHz);
    std::string text = std::string(hz) + "\t" + rigModeName(v.currentMode) + "\t" + callsign + "\t" + number;
    lastEntryText_ = text;
    insert(text);
    return text;
}

void BandMapWindow::addEntryLine(const std::string& line)
{
    if (line.empty())
        return;
    insert(line);
}

void BandMapWindow::ageTick()
{
    std::vector<Entry> kept;
    for (auto& e : entries_) {
        if (e.life == 0)
            continue;
        if (e.life != kNeverAges)
            --e.life;
        kept.push_back(std::move(e));
    }
    entries_ = std::move(kept);
}

void BandMapWindow::pick(int row)
{
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    const std::string text = entries_[static_cast<std::size_t>(row)].text;
    auto fields = splitTabs(text);
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    const double hz = std::strtod(fields[0].c_str(), nullptr);
    const int mode = rigModeFromName(fields[1]);
    entries_.erase(entries_.begin() + row);
    auto post = [this](int control, const std::string& value) {
        Message m;
        m.id = UM_SET_CONSOLE_TEXT;
        m.wParam = control;
        m.text = value;
        frame_.postTextMessage(std::move(m));
    };
    if (!fields[2].empty())
        post(kIdCallsign, fields[2]);
    if (!fields[3].empty())
        post(kIdNumber, fields[3]);
    frame_.postMessage(UM_FOCUS_WINDOW, kDialogConsole, kIdCallsign);
    if (hz > 0)
        session_.tuneTo(hz, mode);
}

void BandMapWindow::onTimer(int timerId)
{
    if (timerId == kAgeingTimer)
        ageTick();
}

void BandMapWindow::sendKeyerText()
{
    session_.sendKeyerText(keyingBoardText ? keyingBoardText() : std::string());
}

// ---- title and menu ---------------------------------------------------------------------

std::string BandMapWindow::title() const
{
    std::string t = "8) バンドマップ";
    const int model = session_.model();
    if (model != kRigModelNone)
        t += std::string(" ") + rigModel(model).text;
    return t;
}

std::vector<std::string> BandMapWindow::modelChoices()
{
    std::vector<std::string> out;
    for (const auto& m : rigModels())
        out.emplace_back(m.text);
    return out;
}

std::vector<std::string> BandMapWindow::portChoices() const
{
    std::vector<std::string> out{"NONE"};
    if (rigModel(config_.model).family == RigFamily::Rigctld) {
        out.push_back("localhost:4532");
    } else {
        auto devices = listSerialDevices();
        out.insert(out.end(), devices.begin(), devices.end());
    }
    if (config_.port != "COM0" && std::find(out.begin(), out.end(), config_.port) == out.end())
        out.push_back(config_.port);
    return out;
}

void BandMapWindow::chooseModel(int code)
{
    config_.model = rigModel(code).code;
    restart();
}

void BandMapWindow::choosePort(const std::string& port)
{
    config_.port = port == "NONE" || port.empty() ? "COM0" : port;
    restart();
}

void BandMapWindow::chooseBaud(int baud)
{
    config_.baud = normaliseBaud(baud);
    restart();
}

} // namespace hanto
