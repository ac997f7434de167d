/*
 * Builds Kenwood text commands and reads the ';'-terminated answers. Mode digits map both ways
 * through two tables, and the model decides how digit '7' is read and which command selects the
 * VFO. received cuts incoming text at each ';', logs the piece and passes it to answer. answer
 * reports through RigContext and may switch the model on an "ID" answer. Keyer commands go out
 * only for models with their own keyer.
 */
#include "rig/KenwoodProtocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace hanto::kenwood {
namespace {

struct DigitEntry {
    int mode;
    char digit;
};

// Modes sent; CW-N shares the reverse-CW digit with CW(R).
constexpr DigitEntry kSendDigits[] = {
    {kRigLsb, '1'}, {kRigUsb, '2'}, {kRigCw, '3'}, {kRigFm, '4'}, {kRigAm, '5'},
    {kRigFsk, '6'}, {kRigCwN, '7'}, {kRigCwR, '7'}, {kRigTune, '8'}, {kRigFskR, '9'},
};

// Indexed by the digit; row 0 is never read, because modeOfDigit returns earlier for '0'.
constexpr int kReadModes[] = {
    kRigOther, kRigLsb, kRigUsb, kRigCw, kRigFm, kRigAm, kRigFsk, kRigCwR, kRigTune, kRigFskR,
};

struct VfoEntry {
    char digit;
    char state;
    int index;
};

constexpr VfoEntry kVfoDigits[] = {{'0', 'A', 0}, {'1', 'B', 1}, {'2', 'M', 2}, {'3', 'C', 3}};

bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool readNumber(std::string_view text, double& value)
{
    if (!allDigits(text))
        return false;
    value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return true;
}

} // namespace

char modeDigit(int rigMode)
{
    for (const auto& e : kSendDigits)
        if (e.mode == rigMode)
            return e.digit;
    return 0;
}

int modeOfDigit(char digit, int modelCode)
{
    if (digit < '1' || digit > '9')
        return kRigOther;
    if (digit == '7' && rigModel(modelCode).reverseCwIsNarrow)
        return kRigCwN;
    return kReadModes[digit - '0'];
}

std::string frequencyCommand(double hz, char vfo)
{
    if (vfo != 'A' && vfo != 'B')
        return {};
    char digits[64];
    // A negative value, or one of 12 or more digits, fails the checks below and gives "".
    std::snprintf(digits, sizeof digits, "%011.0f", hz);
    std::string_view text(digits);
    if (text.size() != 11 || !allDigits(text))
        return {};
    std::string head = vfo == 'A' ? "FA" : "FB";
    if (text == "00000000000")
        return head + ";";
    return head + std::string(text) + ";";
}

std::string modeCommand(int rigMode)
{
    char digit = modeDigit(rigMode);
    if (digit == 0)
        return ";";
    return std::string("MD") + digit + ";";
}

std::vector<std::string> keyerCommands(std::string_view text, bool& pendingSpace)
{
    constexpr std::size_t kPiece = 24;
    // A lone blank is held and put before the next text, so " " followed by "CQ" sends " CQ".
    if (text == " ") {
        pendingSpace = true;
        return {};
    }
    std::string body(text);
    if (pendingSpace) {
        body.insert(body.begin(), ' ');
        pendingSpace = false;
    }
    if (body.empty())
        body.assign(kPiece, ' ');
    std::vector<std::string> out;
    // Pieces are padded to 24 characters, so 30 characters give two commands, the second with 6
    // characters and 18 blanks.
    for (std::size_t at = 0; at < body.size(); at += kPiece) {
        std::string piece = body.substr(at, kPiece);
        piece.resize(kPiece, ' ');
        out.push_back("KY " + piece + ";");
    }
    return out;
}

std::string keyerSpeedCommand(int wpm)
{
    char text[32];
    // 25 wpm gives "KS025;".
    std::snprintf(text, sizeof text, "KS%03d;", std::clamp(wpm, 0, 999));
    return text;
}

void Protocol::received(std::string_view bytes, RigContext& context)
{
    pending_.append(bytes);
    for (;;) {
        auto end = pending_.find(';');
        if (end == std::string::npos)
            break;
        std::string text = pending_.substr(0, end + 1);
        pending_.erase(0, end + 1);
        context.rigLog(text + "\n");
        answer(text, context);
    }
    // Noise that never ends in ';' must not grow without end; what is kept is
    // the tail, where the start of the next answer would be.
    if (pending_.size() > kMaxPending)
        pending_.erase(0, pending_.size() - kMaxPending / 2);
}

void Protocol::answer(const std::string& text, RigContext& context)
{
    std::string_view a(text);
    auto head = a.substr(0, 2);
    double hz = 0;
    // The 38 characters include the ';'. The frequency is in characters 2 to 12, the mode digit at
    // 29 and the VFO digit at 30.
    if (head == "IF" && a.size() == 38) {
        if (!readNumber(a.substr(2, 11), hz))
            return;
        int mode = modeOfDigit(a[29], model_);
        int index = 0;
        // A digit outside the table leaves the state as it was and reports under index 0.
        for (const auto& v : kVfoDigits)
            if (v.digit == a[30]) {
                context.setVfoState(v.state);
                index = v.index;
            }
        // Only A and B keep a stored mode; "FA"/"FB" answers carry no mode and reuse it.
        if (index < 2)
            context.setStoredMode(index, mode);
        context.report(hz, mode, index);
    } else if ((head == "FA" || head == "FB") && a.size() == 14) {
        if (!readNumber(a.substr(2, 11), hz))
            return;
        int index = head == "FA" ? 0 : 1;
        context.report(hz, context.storedMode(index), index);
    } else if (head == "ID") {
        double id = 0;
        // "ID020;" gives id 20, which names code 17, so this protocol and the session both switch
        // to it.
        if (a.size() >= 5 && readNumber(a.substr(2, 3), id)) {
            const int code = rigModelOfRadioId(static_cast<int>(id));
            if (code >= 0) {
                model_ = code;
                context.switchModel(code);
            }
        }
    } else if (a == "E;") {
        // The radio refused the last command, so the session sends the last text write again.
        context.resendLastText();
    }
}

RigCommands Protocol::goodbye()
{
    if (!ownKeyer())
        return {};
    // An empty text goes out as one command of 24 blanks.
    return keyerText("");
}

RigCommands Protocol::tune(double hz, int rigMode, char vfo)
{
    std::string freq = frequencyCommand(hz, vfo);
    std::string mode = modeCommand(rigMode);
    // This is one text write; an empty frequency command leaves only the mode.
    return {{freq + mode, 0, true}};
}

RigCommands Protocol::setMode(int rigMode, char)
{
    return {{modeCommand(rigMode), 0, true}};
}

RigCommands Protocol::selectVfo(bool b, RigContext& context)
{
    context.setVfoState(b ? 'B' : 'A');
    return {{std::string(rigModel(model_).vfoCommand) + (b ? "1;" : "0;"), 0, true}};
}

RigCommands Protocol::keyerText(std::string_view text)
{
    if (!ownKeyer())
        return {{";", 0, true}};
    RigCommands out;
    for (auto& c : keyerCommands(text, pendingSpace_))
        out.push_back({c, 0, true});
    return out;
}

RigCommands Protocol::keyerSpeed(int wpm)
{
    if (!ownKeyer())
        return {};
    return {{keyerSpeedCommand(wpm), 0, true}};
}

} // namespace hanto::kenwood
