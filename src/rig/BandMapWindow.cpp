/*
 * Drives the band map: the operator's own entries and the cluster spots listed after them. Entries
 * are kept as sorted tab-separated text with a lifetime in minutes, and spots are held in
 * BandMapSpots. create loads the lifetime and the spot filter from settings and starts a
 * one-minute timer whose ticks age both lists. destroy stops the timer and writes the lifetime
 * back; a repeated create or destroy does nothing. Picking a row posts its callsign, and for
 * entries its number, to the console, moves focus there and tunes the radio. Spot rows are indexed
 * in the copy saved by the last spotRows call.
 */
#include "rig/BandMapWindow.h"

#include "platform/JapanTime.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "log/QsoCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace hanto {
namespace {

// Always returns at least one field: "a\t\tb" gives "a", "" and "b".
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

BandMapWindow::BandMapWindow(Host& host, Settings& settings, MessageSink& frame, RigService& radio)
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

void BandMapWindow::loadSettings()
{
    stay_ = readInt(settings_, keys::BandMapStay);
    filter_.bandOnly = readFlag(settings_, keys::ClusterBandOnly);
    filter_.modeOnly = readFlag(settings_, keys::ClusterModeOnly);
    filter_.hideDupes = readFlag(settings_, keys::ClusterHideDupes);
}

// ---- the list -------------------------------------------------------------------

void BandMapWindow::insert(const std::string& text)
{
    // Any identical text is removed first, so re-adding an entry renews its lifetime instead of
    // listing it twice.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&text](const Entry& e) { return e.text == text; }),
                   entries_.end());
    // upper_bound keeps the list sorted by text. The Hz digits compare as text, so "14025000"
    // sorts before "7012000".
    auto at = std::upper_bound(entries_.begin(), entries_.end(), text,
                               [](const std::string& t, const Entry& e) { return t < e.text; });
    entries_.insert(at, Entry{text, stay_});
}

std::string BandMapWindow::addEntry(const RigReading& at, const std::string& callsign, const std::string& number)
{
    if (at.hz == 0 || callsign.empty())
        return {};
    char hz[40];
    // Precision zero prints whole hertz: 7012345.6 becomes "7012346".
    std::snprintf(hz, sizeof hz, "%0.lf", at.hz);
    std::string text = std::string(hz) + "\t" + rigModeName(at.rigMode) + "\t" + callsign + "\t" + number;
    lastEntryText_ = text;
    insert(text);
    // The callback runs only after the entry is in the list.
    if (onEntryAdded)
        onEntryAdded(at.hz, callsign);
    return text;
}

void BandMapWindow::addEntryLine(const std::string& line)
{
    if (line.empty())
        return;
    // The line is kept as given, with the current lifetime; only empty lines are ignored.
    insert(line);
}

void BandMapWindow::ageTick()
{
    // The list is rebuilt: entries at 0 go, kNeverAges entries stay, and others count down. A
    // 10-minute entry lasts ten ticks and goes on the eleventh.
    std::vector<Entry> kept;
    for (auto& e : entries_) {
        if (e.life == 0)
            continue;
        if (e.life != kNeverAges)
            --e.life;
        kept.push_back(std::move(e));
    }
    entries_ = std::move(kept);
    // Spots age on the same minute tick as entries.
    spots_.ageTick();
}

void BandMapWindow::pick(int row)
{
    // Rows past the entries address the spot rows as last drawn: with 3 entries, row 5 is spot 2.
    if (row >= static_cast<int>(entries_.size())) {
        pickSpot(static_cast<std::size_t>(row) - entries_.size());
        return;
    }
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    // A copy, since the entry is erased below.
    const std::string text = entries_[static_cast<std::size_t>(row)].text;
    auto fields = splitTabs(text);
    // Padding to four fields makes a line with fewer fields read its missing ones as empty instead
    // of out of range.
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    const double hz = std::strtod(fields[0].c_str(), nullptr);
    const int mode = rigModeFromName(fields[1]);
    // A picked entry leaves the map.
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
    // Focus moves to the callsign box after its text is posted.
    frame_.postMessage(UM_FOCUS_WINDOW, kDialogConsole, kIdCallsign);
    // A first field that is not a number parses as 0 and leaves the radio alone.
    if (hz > 0)
        radio_.tuneTo(hz, mode);
}

// ---- cluster spots ----------------------------------------------------------------

void BandMapWindow::addSpot(BandMapSpot spot)
{
    // Each spot starts with the lifetime in force when it arrives.
    spot.life = stay_;
    // Without a context, the spot keeps the worth it came with.
    if (context_)
        spot.worth = context_->worth(spot.call, spot.band);
    spots_.add(std::move(spot));
}

void BandMapWindow::setSpotFilter(const SpotFilter& filter)
{
    filter_ = filter;
    // Each flag is saved as soon as the filter changes.
    write(settings_, keys::ClusterBandOnly, filter.bandOnly);
    write(settings_, keys::ClusterModeOnly, filter.modeOnly);
    write(settings_, keys::ClusterHideDupes, filter.hideDupes);
}

const std::vector<BandMapSpot>& BandMapWindow::spotRows()
{
    // The rows are copies, so they still match what was drawn after BandMapSpots changes.
    spotRows_.clear();
    for (const BandMapSpot* spot : spots_.visible(filter_, context_.get()))
        spotRows_.push_back(*spot);
    return spotRows_;
}

std::string BandMapWindow::spotText(const BandMapSpot& spot)
{
    char khz[32];
    std::snprintf(khz, sizeof khz, "%.1f", spot.hz / 1000.0);
    // The arrival time comes from the Host clock shown in Japan time, not the cluster's spottedAt.
    const std::tm tm = japanCalendar(spot.receivedAt);
    char received[8];
    std::snprintf(received, sizeof received, "%02d:%02d", tm.tm_hour, tm.tm_min);
    std::string text = std::string(khz) + "\t" + spot.call + "\t" + modeText(spot.mode) + "\t" + received + "\t" +
                       spotWorthText(spot.worth) + "\t" + spot.spotter;
    if (!spot.comment.empty())
        text += ": " + spot.comment;
    return text;
}

// Like an entry, the spot goes to the console and the radio; it stays on the
// map, since a station still busy is one to come back to.
void BandMapWindow::pickSpot(std::size_t index)
{
    if (index >= spotRows_.size())
        return;
    const BandMapSpot spot = spotRows_[index];
    Message m;
    m.id = UM_SET_CONSOLE_TEXT;
    m.wParam = kIdCallsign;
    m.text = spot.call;
    frame_.postTextMessage(std::move(m));
    frame_.postMessage(UM_FOCUS_WINDOW, kDialogConsole, kIdCallsign);
    // Spots carry the log's mode code, which is turned into a rig mode with the help of the
    // frequency.
    radio_.tuneTo(spot.hz, rigModeOfLogMode(spot.mode, spot.hz));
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
    // The rig's name is appended only when a model is chosen.
    if (model != kRigModelNone)
        t += std::string(" ") + rigModel(model).text;
    return t;
}

} // namespace hanto
