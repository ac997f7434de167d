#pragma once
// Private messages posted or sent to the main frame (WM_APP + n), and the sink
// that windows, threads and the document use to reach it. Windows never call each
// other: they hand the main frame one of these and it applies the consequence.
#include <cstdint>
#include <functional>
#include <string>

namespace hanto {

enum : unsigned {
    UM_FOCUS_CONSOLE = 0x8005,     // an assistant window got Enter (1) or Escape (2)
    UM_LOG_QSO = 0x8007,           // console committed a QSO (sent)
    UM_CONSOLE_COMMAND = 0x8008,   // console command text ("," ... or "...;" or ",PTT")
    UM_CALL_CHANGED = 0x8064,      // callsign changed; lParam 0/1 typed, 2 recall
    UM_NUMBER_CHANGED = 0x8065,    // received number changed
    UM_NET_STATE = 0x80C8,         // 0 lost, 1 a user wants the log, 2 a line arrived
    UM_FOCUS_WINDOW = 0x80CA,      // window number 0..10 or dialog id 144/147/151
    UM_CONTEST_READY = 0x80CB,     // 0 full start-up, 1 settings only
    UM_SEND_CW = 0x80CC,           // lParam 0/2 pending text, 1 one character, 147 rig keyer
    UM_MULTI_SELECTED = 0x812B,
    UM_MULTI_REFRESH = 0x812C,
    UM_CHKMULTI_NOTIFY = 0x812E,
    UM_SCORE_REFRESH = 0x812F,
    UM_BAND_CHANGED = 0x8130,      // wParam 135 from the rig, else from the console
    UM_MODE_CHANGED = 0x8131,
    UM_FREQUENCY = 0x8132,         // lParam Hz
    UM_SPOT_TO_BANDMAP = 0x8133,
    UM_PTT = 0x8134,               // wParam on/off; lParam 0 keyer line and rig, 1 rig only
    UM_NET_CHAT = 0x8137,          // text: chat line; lParam 1 urgent
    UM_NET_LINE = 0x8138,          // text: a protocol line from the server
    UM_SET_CONSOLE_TEXT = 0x815B,  // wParam control id; text
    UM_LOG_EDITED = 0x815C,        // wParam CQso*; lParam -1, 0, 1, 2
    UM_SETTINGS_CHANGED = 0x8160,  // wParam group 0..6; lParam detail
    UM_STATUS_TEXT = 0x8161,       // text for status pane 0
    UM_RELAY = 0x8162,             // keyer progress tick, passed on to the console
    UM_CW_SPEED = 0x8163,          // wParam WPM; lParam 0 faster, 1 slower, 2 set, 3 rig keyer
    UM_HELP = 0x8164,              // wParam dialog id
};

// Dialog ids of the windows; messages use them as window identifiers.
enum : int {
    kDialogConsole = 144,
    kDialogScore = 146,
    kDialogMulti = 153,
    kDialogPartial = 157,
    kDialogSuperCheck = 140,
    kDialogCheckCall = 154,
    kDialogCheckMulti = 155,
    kDialogKeying = 147,
    kDialogBandMap = 135,
    kDialogNetwork = 151,
    kDialogPopup = 164,
    kDialogRate = 165,
};

// Control ids that travel in messages.
enum : int {
    kIdOperatorCombo = 1007,
    kIdCallsign = 1010,
    kIdKeyingInput = 1012,
    kIdNumber = 1028,
    kIdNetworkInput = 1049,
    kIdBandMapList = 1059,
    kIdMemoryButton1 = 1219,   // .. 1226 for Fn08
};

// A message with its parameters. Messages whose parameter is a text (chat and
// network lines, status texts, console texts) carry it by value, so a posted text
// outlives the thread or window that posted it. `task` is for work a worker
// thread hands back to the GUI thread (a voice playback that ended).
struct Message {
    unsigned id = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::string text;
    std::function<void()> task;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Synchronous call on the GUI thread.
    virtual std::intptr_t sendMessage(unsigned message, std::intptr_t wParam,
                                      std::intptr_t lParam) = 0;
    // Queued; safe from any thread.
    virtual void postMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;

    // The same with a text parameter. Sinks without texts pass the numbers on.
    virtual std::intptr_t sendTextMessage(const Message& message)
    {
        return sendMessage(message.id, message.wParam, message.lParam);
    }
    virtual void postTextMessage(Message message)
    {
        postMessage(message.id, message.wParam, message.lParam);
    }
    // Runs `task` later on the GUI thread; a sink without a queue runs it at once.
    virtual void postTask(std::function<void()> task) { task(); }
};

} // namespace hanto
