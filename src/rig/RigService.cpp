/*
 * Connects the rig session to the stored settings and the operator's choices. start opens a
 * time-stamped rig log in the system folder, loads the settings into config_ and starts the
 * session with them. Each later choice changes config_, restarts the session and writes the
 * settings back. stop halts the session and writes the settings once more.
 */
#include "rig/RigService.h"

#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "platform/SystemLog.h"

#include <algorithm>

namespace hanto {

RigService::RigService(Host& host, Settings& settings, EventSink& frame)
    : host_(host), settings_(settings), frame_(frame), session_(frame)
{
    // Radio errors come from the I/O thread; the box opens on the GUI thread.
    session_.setMessageHandler([this](const std::string& text) {
        // The text is copied into the task because the box opens later, on the GUI thread.
        frame_.post(GuiTask{[this, text] { host_.messageBox(text, Buttons::Ok, Icon::Warning); }});
    });
}

RigService::~RigService() { session_.stop(); }

void RigService::start(const std::filesystem::path& systemFolder, std::time_t now)
{
    // Repeated calls do nothing until stop has run.
    if (started_)
        return;
    started_ = true;
    session_.setRigLogFile(systemFolder / timeStampedName(now, "r"));
    loadSettings();
}

void RigService::stop()
{
    if (!started_)
        return;
    started_ = false;
    session_.stop();
    writeSettings();
}

void RigService::loadSettings()
{
    RigConfig c;
    c.model = rigModelFromText(readText(settings_, keys::RigModel));
    c.port = readText(settings_, keys::RigPort);
    // A missing baud setting falls back to the model's default, and the result is limited to 1200,
    // 4800 or 9600.
    c.baud = normaliseBaud(readInt(settings_, keys::RigBaud, defaultBaud(c.model)));
    c.rigPtt = readFlag(settings_, keys::RigPtt);
    c.rigLog = readFlag(settings_, keys::RigLog);
    config_ = c;
    session_.start(config_);
}

void RigService::writeSettings()
{
    Settings::Batch batch(settings_);
    write(settings_, keys::RigPort, config_.port);
    write(settings_, keys::RigModel, rigModel(config_.model).text);
    write(settings_, keys::RigBaud, config_.baud);
    write(settings_, keys::RigLog, config_.rigLog);
}

void RigService::restart()
{
    session_.start(config_);
    // A choice made in the band map is the operator's setting from now on; the
    // settings sheet reads the same keys.
    writeSettings();
}

RigReading RigService::reading() const
{
    const RigView v = session_.view();
    return {v.currentHz, v.currentMode};
}

std::vector<std::string> RigService::modelChoices()
{
    std::vector<std::string> out;
    for (const auto& m : rigModels())
        out.emplace_back(m.text);
    return out;
}

std::vector<std::string> RigService::portChoices() const
{
    std::vector<std::string> out{"NONE"};
    if (rigModel(config_.model).family == RigFamily::Rigctld) {
        // A rigctld model is offered the local default port instead of serial devices.
        out.push_back("localhost:" + std::to_string(RigSession::kDefaultRigctldPort));
    } else {
        auto devices = listSerialDevices();
        out.insert(out.end(), devices.begin(), devices.end());
    }
    // A configured port missing from the list is still offered, except the "COM0" placeholder that
    // choosePort stores for "NONE".
    if (config_.port != "COM0" && std::find(out.begin(), out.end(), config_.port) == out.end())
        out.push_back(config_.port);
    return out;
}

void RigService::chooseModel(int code)
{
    // An unknown code becomes 0, the "NONE" model.
    config_.model = rigModel(code).code;
    restart();
}

void RigService::choosePort(const std::string& port)
{
    config_.port = port == "NONE" || port.empty() ? "COM0" : port;
    restart();
}

void RigService::chooseBaud(int baud)
{
    config_.baud = normaliseBaud(baud);
    restart();
}

} // namespace hanto
