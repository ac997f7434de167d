#include "rig/BandMapWindow.h"

#include "platform/Settings.h"
#include "platform/SettingsSchema.h"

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

BandMapWindow::BandMapWindow(Host& host, Settings& settings, EventSink& frame, RigService& radio)
    : host_(host), settings_(settings), frame_(frame), radio_(radio)
{
}

BandMapWindow::~BandMapWindow() = default;

void BandMapWindow::create()
{
    if (created_)
        return;
    created_ = true;
    host_.startTimer(kAgeingTimer, kAgeingPeriodMs, this);
    loadSettings();
}

void BandMapWindow::destroy()
{
    if (!created_)
        return;
    created_ = false;
    host_.stopTimer(kAgeingTimer, this);
    write(settings_, keys::BandMapStay, stay_);
}

void BandMapWindow::loadSettings() { stay_ = readInt(settings_, keys::BandMapStay); }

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

std::string BandMapWindow::addEntry(const RigReading& at, const std::string& callsign, const std::string& number)
{
    if (at.hz == 0 || callsign.empty())
        return {};
    char hz[40];
    std::snprintf(hz, sizeof hz, "%0.lf", at.hz);
    std::string text = std::string(hz) + "\t" + rigModeName(at.rigMode) + "\t" + callsign + "\t" + number;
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
    if (!fields[2].empty())
        frame_.post(FillConsoleField{Control::Callsign, fields[2]});
    if (!fields[3].empty())
        frame_.post(FillConsoleField{Control::ReceivedNumber, fields[3]});
    frame_.post(FocusWindow{Window::Console, Control::Callsign});
    if (hz > 0)
        radio_.tuneTo(hz, mode);
}

void BandMapWindow::onTimer(int timerId)
{
    if (timerId == kAgeingTimer)
        ageTick();
}

// ---- title and menu ---------------------------------------------------------------------

std::string BandMapWindow::title() const
{
    std::string t = "8) バンドマップ";
    const int model = radio_.model();
    if (model != kRigModelNone)
        t += std::string(" ") + rigModel(model).text;
    return t;
}

} // namespace hanto
