#pragma once
// What windows, threads and the document tell the main frame. Each event is a
// small struct that says what happened and carries the data that goes with it;
// where the same news can come from several places it also says where it came
// from. Windows never call each other: they hand the main frame one of these and
// it applies the consequence. The old message name of each stands in a comment
// above it, for a reader who knows the protocol by those names.
#include "platform/AssistantWindows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace hanto {

// Where an event came from, for events that several places post (an event
// with one source says it in its name: BandFromRig, ModeFromConsole).
enum class Origin {
    Log,       // the operator editing the log list
    Keyer,     // the CW keyer's thread
    Voice,     // the voice playback's worker
    Network,   // a line from the multi-operator network
};

// The kinds of network line that change the log or the multiplier window.
enum class NetKind {
    Qso,            // "Q:" a new QSO
    BeforeImage,    // "B:" the record as it was before an edit
    AfterImage,     // "A:" the record after the edit
    Lock,           // "L:" another station is editing this record
    Delete,         // "D:" the record was deleted
    Wanted,         // "W:" multipliers wanted on a band
    WantedCleared,  // "WC:" no longer wanted
    Spot,           // "M:" a band-map entry
};

// The settings pages, named by what they hold.
enum class SettingsSheetPage { Profile, Category, Interface, Messages, Display, Other };

// ---- the console -------------------------------------------------------------------

// UM_LOG_QSO: the console committed a QSO; its fields hold it (sent, not posted).
struct QsoCommitted {};

// UM_CONSOLE_COMMAND: a console command (",PTT", ",W 101") or a typed rig command ("KFA;").
struct ConsoleCommand {
    std::string text;
};

// UM_CALL_CHANGED (typed): the callsign field changed. While the CQ repeat goes on
// as the operator types, the keyer keeps sending.
struct CallChanged {
    std::string call;
    bool keepSending = false;
};

// UM_CALL_CHANGED (recall): Space in the callsign field asks for the number this
// station sent last time.
struct RecallNumber {
    std::string call;
};

// UM_NUMBER_CHANGED: the received-number field changed.
struct NumberChanged {
    std::string number;
};

// UM_BAND_CHANGED from the console: the operator changed the band; the rig follows.
struct BandFromConsole {
    int band = 0;
};

// UM_MODE_CHANGED from the console: the operator changed the mode; the rig follows.
struct ModeFromConsole {
    int mode = 0;
};

// UM_SPOT_TO_BANDMAP: Ctrl+N marks the station being heard in the band map.
struct MarkOnBandMap {
    std::string call;
    std::string number;
};

// UM_SEND_CW (text): a message memory or the rest of the type-ahead goes out;
// a CQ memory repeats as a beacon. An empty text stops the keyer.
struct SendCw {
    std::string text;
    bool beacon = false;
};

// UM_SEND_CW (stop): stop what the keyer and the rig's keyer are sending.
struct StopCw {};

// UM_SEND_CW (one character): the next character of the callsign while it is typed.
struct SendCwCharacter {
    char c = 0;
};

// UM_CW_SPEED (faster, slower): the keyer's speed changes by `delta` WPM.
struct CwSpeedStep {
    int delta = 0;
};

// ---- the keyer, the keying board and the voice memories ------------------------------

// UM_SEND_CW (rig keyer, stop): typing on the keying board ended the beacon.
struct BeaconEnded {};

// UM_SEND_CW (rig keyer, send): the keyer started another beacon repeat; the
// rig's own keyer sends the board's text again.
struct BeaconRepeated {};

// UM_CW_SPEED (rig keyer): the keying board's speed, for the rig's own keyer.
struct RigKeyerSpeed {
    int wpm = 0;
};

// UM_RELAY: the keyer's progress tick, which drives the console's type-ahead.
struct KeyerProgress {
    bool busy = false;
};

// UM_PTT: the transmitter goes on or off. For the voice memories the keyer's
// PTT line is switched too; the CW keyer has switched its own already.
struct PttChanged {
    bool on = false;
    Origin origin = Origin::Keyer;
};

// ---- the radio ---------------------------------------------------------------------------

// UM_BAND_CHANGED from the rig: the radio moved to another band.
struct BandFromRig {
    int band = 0;
    std::int64_t hz = 0;
};

// UM_MODE_CHANGED from the rig: the radio's mode, as the log names modes.
struct ModeFromRig {
    int mode = 0;
};

// UM_FREQUENCY: the radio's frequency.
struct FrequencyFromRig {
    std::int64_t hz = 0;
};

// ---- windows -------------------------------------------------------------------------------

// UM_SET_CONSOLE_TEXT: a window offers a value for a console field (CP932).
struct FillConsoleField {
    Control field = Control::None;
    std::string text;
};

// UM_FOCUS_WINDOW: show a window and give it the keyboard, at `control` when
// one is named.
struct FocusWindow {
    Window window = Window::Console;
    Control control = Control::None;
};

// UM_FOCUS_CONSOLE: Enter or Escape in an assistant window returns to the console.
struct ReturnToConsole {
    Window from = Window::Console;
};

// UM_HELP: the help page of a window.
struct HelpWanted {
    Window window = Window::Console;
};

// UM_MULTI_SELECTED: the operator picked a multiplier (CP932 code).
struct MultiplierSelected {
    std::string code;
};

// UM_MULTI_REFRESH: the multiplier window is redrawn from the totals.
struct RefreshMultipliers {};

// UM_SCORE_REFRESH: the score window is redrawn from the totals.
struct RefreshScore {};

// UM_STATUS_TEXT: a message for the main window's status bar (UTF-8).
struct StatusText {
    std::string text;
};

// ---- the log ---------------------------------------------------------------------------------

// UM_LOG_EDITED (lock): the operator opened a record for editing (record line).
struct QsoLocked {
    std::string record;
    Origin origin = Origin::Log;
};

// UM_LOG_EDITED (edited or left): a record as it was and as it is now; the
// same line twice when the edit was cancelled.
struct LogEdited {
    std::string before;
    std::string after;
    Origin origin = Origin::Log;
};

// UM_LOG_EDITED (deleted): a record left the log.
struct QsoDeleted {
    std::string record;
    Origin origin = Origin::Log;
};

// ---- start-up and settings ---------------------------------------------------------------------

// UM_CONTEST_READY: the contest start-up, or only the part a contest change repeats.
struct ContestReady {
    bool settingsOnly = false;
};

// UM_SETTINGS_CHANGED: a page of the settings sheet wrote its keys.
struct SettingsApplied {
    SettingsSheetPage page = SettingsSheetPage::Profile;
};

// UM_SETTINGS_CHANGED (mode or run mode): the console's mode or run mode changed;
// the message memories, their captions and the keying priority follow.
struct MemoriesFollowMode {};

// UM_SETTINGS_CHANGED (closed): the settings sheet closed.
struct SettingsSheetClosed {};

// ---- the network -----------------------------------------------------------------------------------

// UM_NET_STATE (line arrived): the server is alive.
struct ServerHeard {};

// UM_NET_STATE (lost): the connection to the server was lost.
struct ConnectionLost {};

// UM_NET_STATE (log wanted): a user of this station's server asked for the log.
struct LogRequested {
    int user = 0;
};

// UM_NET_LINE: a line from another station that changes the log or the windows;
// `record` is the rest of the line after its kind, without CR and LF.
struct NetLine {
    int user = 0;
    NetKind kind = NetKind::Qso;
    std::string record;
};

// UM_NET_CHAT: a chat line (CP932); urgent ones pop up.
struct NetChat {
    std::string text;
    bool urgent = false;
};

// ---- work for the GUI thread ---------------------------------------------------------------------

// Work a worker thread hands back to the GUI thread (a voice playback that
// ended, a device report).
struct GuiTask {
    std::function<void()> run;
};

using Event = std::variant<
    QsoCommitted, ConsoleCommand, CallChanged, RecallNumber, NumberChanged, BandFromConsole,
    ModeFromConsole, MarkOnBandMap, SendCw, StopCw, SendCwCharacter, CwSpeedStep, BeaconEnded,
    BeaconRepeated, RigKeyerSpeed, KeyerProgress, PttChanged, BandFromRig, ModeFromRig,
    FrequencyFromRig, FillConsoleField, FocusWindow, ReturnToConsole, HelpWanted,
    MultiplierSelected, RefreshMultipliers, RefreshScore, StatusText, QsoLocked, LogEdited,
    QsoDeleted, ContestReady, SettingsApplied, MemoriesFollowMode, SettingsSheetClosed,
    ServerHeard, ConnectionLost, LogRequested, NetLine, NetChat, GuiTask>;

// Where events go: the main frame, or a stand-in in tests and tools.
class EventSink {
public:
    virtual ~EventSink() = default;
    // Queued; safe from any thread. The GUI thread handles it later, in order.
    virtual void post(Event event) = 0;
    // Handled before the call returns; only on the GUI thread.
    virtual void send(const Event& event) = 0;
};

} // namespace hanto
