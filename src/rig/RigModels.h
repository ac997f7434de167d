#pragma once
// The rig model table: every radio the program drives, one row each, with
// what sets it apart from the others of its family. The settings page, the band
// map's menu, the protocols and the tools all read this table; nothing else
// lists models.
#include <array>
#include <cstdint>
#include <string_view>

namespace hanto {

enum class RigFamily { None, Yaesu, Kenwood, Icom, Rigctld };

// How a Yaesu model is driven; the groups differ in command bytes and replies.
enum class YaesuGroup { None, Status, Ft100, Compact, SetOnly };

// The layout of a Yaesu radio's status reply.
enum class YaesuReply { None, Ft1000, Ft1000Mp, Ft920, Ft100, Compact };

struct RigModelInfo {
    int code = 0;
    const char* text = "";
    RigFamily family = RigFamily::None;
    int defaultBaud = 4800;
    int readThreshold = 0;   // the reader waits for at least this many bytes (0: any)
    // Whether the operator's "VA"/"VB" (and the menu) switch this radio's VFO.
    bool selectsVfo = true;

    // ---- Yaesu ----
    YaesuGroup yaesu = YaesuGroup::None;
    YaesuReply reply = YaesuReply::None;
    int statusLength = 0;                  // the exact length of one reply
    std::uint8_t flagsParameter = 0x01;    // byte 3 of the flags request
    bool catSwitch = false;                // CAT on at start, PTT off and CAT off at close

    // ---- Kenwood ----
    bool ownKeyer = false;                 // a built-in CW keyer fed with "KY", speed "KS"
    const char* vfoCommand = "FR";         // "FR0;"/"FR1;" select VFO A/B
    bool reverseCwIsNarrow = false;        // mode digit '7' read as CW-N, not CW(R)
    int radioId = 0;                       // the "ID" answer that names this model

    // ---- ICOM CI-V ----
    std::uint8_t civAddress = 0;
    bool civDirectOnly = false;            // passes the operator's commands, nothing else
    bool civPolled = false;                // asked for frequency and mode every tick
    bool civTunes = false;                 // takes frequency and mode commands
    bool civExchangesForB = false;         // VFO B swaps main and sub; the state stays 'A'
};

constexpr int kRigModelNone = 0;
constexpr int kRigModelKenwood = 10;
constexpr int kRigModelTs950 = 11;
constexpr int kRigModelTs790 = 15;
constexpr int kRigModelTs480 = 17;
constexpr int kRigModelIcom = 18;
constexpr int kRigModelIc780 = 19;
constexpr int kRigModelIc910 = 20;
constexpr int kRigModelRigctld = 21;
constexpr int kRigModelCount = 22;

// "NONE" first, then every model in the order the menus list them.
const std::array<RigModelInfo, kRigModelCount>& rigModels();
const RigModelInfo& rigModel(int code);   // unknown codes give "NONE"
int rigModelFromText(std::string_view text);   // no match gives 0
// The model a Kenwood "ID" answer names, or -1 when the number names none.
int rigModelOfRadioId(int id);
int defaultBaud(int code);
// 1200, 4800 and 9600 are kept; anything else is read as 4800.
int normaliseBaud(int baud);

} // namespace hanto
