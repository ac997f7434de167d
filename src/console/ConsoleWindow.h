#pragma once
// "0) コンソール": the window in which the operator types each QSO. All of its
// behaviour lives here; the Qt window only draws this state and passes raw key
// events (key, modifiers, whether they came from the keyboard) and clicks in.
//
// Field texts are CP932 bytes like the record they become; status and title
// texts are UTF-8 for display.
#include "platform/Host.h"
#include "platform/Events.h"
#include "platform/KeyEvent.h"
#include "contest/ContestRules.h"
#include "console/ConsoleMap.h"
#include "console/MessageMemories.h"
#include "console/OperatorList.h"
#include "log/QsoCodes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hanto {

class Settings;
class VoicePlayer;
struct WindowState;

enum class ConsoleField { None, Callsign, ReceivedRst, ReceivedNumber, Operator, Memo, SentRst };

// The console field an event names; None for the other windows' controls.
ConsoleField fieldOfControl(Control control);

struct EditField {
    std::string text;
    std::size_t selStart = 0;   // selection [selStart, selEnd); the caret is at selEnd
    std::size_t selEnd = 0;
};

struct ConsoleStatusBar {
    bool simple = false;               // one pane with a message
    std::string simpleText;
    std::array<std::string, 4> panes;  // band, mode, sent number, run mode
};

class ConsoleWindow : public TimerClient {
public:
    static constexpr const char* kTitle = "0) コンソール";
    static constexpr const char* kNoKeyerNotice =
        "CWを送出できるキーヤーがありません (キーヤーのポートと接続を確認してください)";
    enum TimerId { kTitleTimer = 1, kRepeatTimer = 2, kStatusTimer = 3 };
    static constexpr int kTitlePeriodMs = 200;
    static constexpr int kRepeatPeriodMs = 2500;
    static constexpr int kStatusPeriodMs = 5000;
    static constexpr std::int64_t kDoubleEscapeMs = 200;
    static constexpr const char* kCallsignCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ/0123456789";
    static constexpr std::size_t kMemoLimit = 64;
    static constexpr std::size_t kCallsignLimit = 12;   // the record's callsign capacity
    static constexpr std::size_t kCommandLimit = 64;
    static constexpr std::size_t kRstLimit = 3;
    // Colours the view uses (0xRRGGBB): the callsign field of a dupe, worked map areas.
    static constexpr unsigned kDupeBackground = 0xFFC0C0;
    static constexpr unsigned kWorkedAreaFill = 0xFF7F7F;

    // Status bar codes of showStatus.
    static constexpr int kSimple = -1;      // simple pane until the next refresh
    static constexpr int kTimed = -2;       // simple pane for 5 seconds

    ConsoleWindow(Host& host, Settings& settings, EventSink& frame,
                  std::filesystem::path wavFolder);
    ~ConsoleWindow() override;
    ConsoleWindow(const ConsoleWindow&) = delete;
    ConsoleWindow& operator=(const ConsoleWindow&) = delete;

    // ---- lifecycle ----------------------------------------------------------
    // Reads "Console" and "Profile"/"Tx", the memories, starts the title clock.
    void create();
    // Stops the clocks and repeats and writes "Console" back.
    void close();
    void setWindowState(WindowState* state) { window_ = state; }
    void setVoicePlayer(VoicePlayer* player) { voice_ = player; }
    // Called after every change the view should redraw.
    std::function<void()> onChanged;

    // ---- input from the view ------------------------------------------------
    // A key press: key-down actions first, then the typed character's actions,
    // then, if nothing took it, the character goes into the focused field.
    void keyPress(const KeyEvent& event);
    bool keyDown(const KeyEvent& event);
    bool character(char c, bool fromKeyboard);
    // True when the console's own key table gives the key a meaning where the
    // focus is now; such keys reach the console before any menu shortcut. The
    // same row of the table says what the key does, so every key the console
    // acts on is claimed and every claimed key is acted on.
    bool claimsKey(const KeyEvent& event) const;
    void keyUp(const KeyEvent& event);
    // Text typed or pasted into the focused field at the caret (CP932).
    void insertText(std::string_view text);
    // The field's whole text changed (the view's edit, or another window).
    void setFieldText(ConsoleField field, std::string text);
    void select(ConsoleField field, std::size_t start, std::size_t end);
    void setFocus(ConsoleField field);
    void selectOperator(int index);
    void clickStatusPane(int pane, bool shift);
    // A click or mouse release on the bar restores the panes unless in simple mode.
    void clickStatusBar();
    void onTimer(int timerId) override;
    // A voice playback ended (run on the GUI thread).
    void voiceEnded();

    // The outline map under the fields, loaded by the main frame at creation.
    ConsoleMap map;

    // ---- what the main frame reads ------------------------------------------
    const EditField& field(ConsoleField f) const;
    const std::string& callsign() const { return callsign_.text; }
    const std::string& receivedNumber() const { return number_.text; }
    const std::string& receivedRst() const { return receivedRst_.text; }
    const std::string& sentRst() const { return sentRst_.text; }
    const std::string& memo() const { return memo_.text; }
    const std::string& operatorName() const { return operator_.text; }
    ConsoleField focus() const { return focus_; }
    int band() const { return band_; }
    int mode() const { return mode_; }
    int power() const { return power_; }
    int txNumber() const { return txNumber_; }
    bool runModeCq() const { return runModeCq_; }
    bool dupe() const { return dupe_; }
    bool callsignValid() const { return callsignValid_; }
    bool numberValid() const { return numberValid_; }
    bool keyModeTab() const { return keyMode_ == 1; }
    const std::string& myCallsign() const { return myCallsign_; }
    const std::string& sendTemplate() const { return rules_.sendTemplate(); }
    const ContestRules& rules() const { return rules_; }
    const std::string& sentNumber() const { return sentNumber_; }
    const std::string& contestName() const { return contestName_; }
    bool powerContest() const;
    // The sent number as logged: with the power letter in a power contest.
    std::string sentNumberForLog() const;
    const std::array<bool, kBandCount>& bandEnabled() const { return bandEnabled_; }
    const std::array<bool, kModeCount>& modeEnabled() const { return modeEnabled_; }
    const ConsoleStatusBar& statusBar() const { return status_; }
    bool timedStatusShowing() const { return statusTimerRunning_; }
    const std::string& title() const { return title_; }
    std::string bandTips() const;
    const std::vector<OperatorInfo>& operators() const { return operators_; }
    int nextSerial() const { return nextSerial_; }
    bool mapEnabled() const { return mapEnabled_; }

    // ---- what the main frame sets --------------------------------------------
    void setContest(std::string myCallsign, std::string sendTemplate, std::string sentNumber,
                    std::string contestName);
    void setMyCallsign(std::string callsign) { myCallsign_ = std::move(callsign); refreshTitle(true); }
    void setSendTemplate(std::string tpl, std::string sentNumber);
    // The contest's rules, its sent-number template included; the modes offered
    // on the current band follow them.
    void setRules(ContestRules rules);
    void setContestName(std::string name) { contestName_ = std::move(name); refreshTitle(true); }
    void setTxNumber(int tx) { txNumber_ = tx; }
    void setKeyMode(int keyMode) { keyMode_ = keyMode; }
    void setMapEnabled(bool on) { mapEnabled_ = on; changed(); }
    // Without a CW keyer nothing sends the callsign, so nothing reports it sent:
    // the type-ahead is skipped and the focus moves on at once.
    // Asked on each send whether a keyer can key CW now.
    void setCanKey(std::function<bool()> canKey) { canKey_ = std::move(canKey); }
    void setKeyerPresent(bool present)
    {
        setCanKey([present] { return present; });
    }
    void setBandEnabled(const std::array<bool, kBandCount>& enabled) { bandEnabled_ = enabled; }
    void setOperators(std::vector<OperatorInfo> operators);
    void setNumberValid(bool valid) { numberValid_ = valid; }
    void setDupe(bool dupe);
    void setNextSerial(int serial) { nextSerial_ = serial; }
    // Band or mode from the rig: no CW is stopped, nothing is posted.
    void setBand(int band);
    void setMode(int mode);
    // `code`: kSimple, kTimed, or 0..2 for one pane; an empty text restores.
    void showStatus(const std::string& text, int code);
    void restoreStatus();
    // After a QSO was logged: empty the entry fields, reset the reports, clear
    // the dupe flag.
    void clearAfterLogging();
    // The CW banks and the cut table, again (the memories changed).
    void reloadMemories();
    // The keyer took the pending CW text: it is handed over and emptied.
    std::string takePendingText();

    // ---- message memories (sending) -----------------------------------------
    void sendMemory(int n, bool fromCommit);
    // The keyer's progress tick: drives the type-ahead.
    void relayTick();
    void startCqRepeat(bool continueWhileTyping);
    // Escape: stop sending, repeats and the type-ahead.
    void stopSending();
    bool repeating() const { return repeating_; }
    bool continueWhileTyping() const { return continueWhileTyping_; }
    bool typeAheadArmed() const { return typeAhead_ != 0; }
    const std::string& pendingText() const { return pendingText_; }
    const std::string& remainingText() const { return remainingText_; }
    bool voicePlaying() const { return voicePlaying_; }
    const MessageMemories& memories() const { return memories_; }
    std::filesystem::path voiceFile(int n) const;

    // ---- commit ---------------------------------------------------------------
    void commit(bool shift);

    // ---- band, mode, power, run mode ------------------------------------------
    void bandStep(bool up);
    void modeStep(bool up);
    void powerStep(bool up);
    void toggleRunMode();
    void stepReceivedRst(int digit, bool up);
    void refreshTitle(bool force = false);

private:
    EditField& fieldRef(ConsoleField f);
    bool isEntryField(ConsoleField f) const;
    bool inOperatorOrMemo() const;
    void changed();
    void fieldChanged(ConsoleField f);
    void callsignChanged();
    void numberChanged();
    void setText(ConsoleField f, std::string text);
    std::string filtered(ConsoleField f, std::string text) const;

    bool commitFromCallsign();
    bool commitFromNumber();
    void commitOther();
    bool checkReports();
    void refuse(const char* message, ConsoleField focusTo);
    void logQso();

    void applyBand(int band);
    void applyMode(int mode);
    void setModeFlagsForBand();
    void stopCw();
    void stopRepeat();
    // A console command or a typed rig command goes to the main frame.
    void postCommand(std::string text);
    void rememberState();
    void writeState();
    void playVoice(int n);
    void noteNoKeyer();
    MemoryFields memoryFields() const;
    std::string bandPaneText() const;
    std::string sentNumberPaneText(bool withPower) const;

    // Space and Escape, as the key table calls them.
    void handleSpace();
    void handleEscape();
    // The key table (ConsoleKeys.cpp) acts on the console's insides.
    friend struct ConsoleKeyTable;

    Host& host_;
    Settings& settings_;
    EventSink& frame_;
    std::filesystem::path wavFolder_;
    WindowState* window_ = nullptr;
    VoicePlayer* voice_ = nullptr;

    EditField callsign_, receivedRst_, number_, operator_, memo_, sentRst_;
    ConsoleField focus_ = ConsoleField::Callsign;

    int band_ = 1;
    int mode_ = 0;
    int power_ = 2;
    bool runModeCq_ = true;
    int txNumber_ = 1;
    int keyMode_ = 0;
    bool mapEnabled_ = true;
    std::function<bool()> canKey_ = [] { return false; };
    bool noKeyerNoticeShown_ = false;   // the status bar said so once
    std::string myCallsign_, sentNumber_, contestName_;
    ContestRules rules_;
    bool callsignValid_ = false;
    bool numberValid_ = false;
    bool dupe_ = false;
    std::array<bool, kBandCount> bandEnabled_{};
    std::array<bool, kModeCount> modeEnabled_{};
    std::vector<OperatorInfo> operators_;
    int nextSerial_ = 1;

    ConsoleStatusBar status_;
    bool statusTimerRunning_ = false;
    std::string title_;
    std::string lastClockText_;
    std::int64_t escapeAt_ = -1;
    bool bandKeyPending_ = false;
    bool modeKeyPending_ = false;
    bool created_ = false;

    MessageMemories memories_;
    std::string pendingText_;
    int typeAhead_ = 0;              // memory number while armed
    std::size_t typeAheadPos_ = 1;
    int typeAheadWait_ = 2;
    std::string remainingText_;
    bool repeating_ = false;
    bool continueWhileTyping_ = false;
    bool voicePlaying_ = false;
};

} // namespace hanto
