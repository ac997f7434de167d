/*
 * Runs a simulated transceiver on a background thread. The thread reads the pty master in 20 ms
 * waits and appends the bytes both to a record of everything received and to an input buffer, then
 * calls the handler for the model's family. Each handler cuts whole commands off the front of that
 * buffer under the mutex: Kenwood up to ';', Yaesu in 5-byte blocks, ICOM up to FD. It reads or
 * changes the VFO state under the same lock and writes any answer through reply after releasing
 * it. Tests change and inspect the state through the locked accessors, and the tables translate
 * between the program's mode numbers and each radio's own bytes.
 */
#include "SimulatedRadio.h"

#include "rig/RigTypes.h"

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>

namespace hanto::sim {
namespace {

using namespace std::chrono_literals;

// Pairs a byte a radio uses with the program's mode number. Lookups scan in order, so the first
// matching entry wins in either direction.
struct ByteMode {
    unsigned char value;
    int mode;
};

// The radios' own encodings, written from the radios' side.
constexpr ByteMode kFt1000Modes[] = {{0, kRigLsb}, {1, kRigUsb}, {2, kRigCw}, {3, kRigAm},
                                     {4, kRigFm},  {5, kRigFsk}, {6, kRigPkt}};
constexpr ByteMode kFt920Modes[] = {{0x00, kRigLsb}, {0x40, kRigUsb}, {0x41, kRigCw}, {0x01, kRigCwR},
                                    {0x02, kRigAm},  {0x03, kRigFm},  {0x04, kRigFsk}, {0x06, kRigPkt}};
constexpr ByteMode kFt100Modes[] = {{0, kRigLsb}, {1, kRigUsb}, {2, kRigCw}, {3, kRigCwR},
                                    {4, kRigAm},  {5, kRigDig}, {6, kRigFm}, {7, kRigFmW}};
constexpr ByteMode kCompactModes[] = {{0x00, kRigLsb}, {0x01, kRigUsb}, {0x02, kRigCw}, {0x03, kRigCwR},
                                      {0x04, kRigAm},  {0x08, kRigFm},  {0x0A, kRigDig}, {0x0C, kRigPkt},
                                      {0x82, kRigCwN}, {0x88, kRigFmN}};
constexpr ByteMode kStatusSetModes[] = {{0, kRigLsb}, {1, kRigUsb}, {2, kRigCw}, {4, kRigAm}, {6, kRigFm}, {8, kRigFsk}};
constexpr ByteMode kIcomModes[] = {{0x00, kRigLsb}, {0x01, kRigUsb}, {0x02, kRigAm}, {0x03, kRigCw}, {0x05, kRigFm}};
// Indexed by the program's mode number. Several modes share a digit, so an MD command maps back to
// the lowest mode number with that digit.
constexpr char kKenwoodDigits[] = {'3', '7', '1', '2', '5', '4', '4', '4', '6', '7', '9', '2', '2', '7', '5', '8', '2'};

// Returns fallback when the table has no entry for the mode: byteOf(kFt1000Modes, kRigCwR, 2)
// finds no CwR entry and gives 2.
template <std::size_t N>
unsigned char byteOf(const ByteMode (&table)[N], int mode, unsigned char fallback = 0)
{
    for (const auto& e : table)
        if (e.mode == mode)
            return e.value;
    return fallback;
}

// Returning keep for an unknown byte lets a set-mode command leave the mode unchanged. icomFrame
// passes -1 instead so it can tell that case apart.
template <std::size_t N>
int modeOf(const ByteMode (&table)[N], unsigned char value, int keep)
{
    for (const auto& e : table)
        if (e.value == value)
            return e.mode;
    return keep;
}

// Writes the low count bytes of v, most significant first, into out from index at onward; out must
// already be that long. For example, v = 0x0AB332 with count 3 gives 0A B3 32.
void putBigEndian(std::string& out, std::size_t at, std::uint32_t v, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
}

// Packs 0..99 into one BCD byte with the tens in the high nibble: 47 gives 0x47. fromBcd undoes
// it.
unsigned char bcdPair(long long pair) { return static_cast<unsigned char>(((pair / 10) << 4) | (pair % 10)); }
long long fromBcd(unsigned char b) { return (b >> 4) * 10 + (b & 0x0F); }

} // namespace

// pty_ is built before the thread starts because run reads from it at once.
SimulatedRadio::SimulatedRadio(int modelCode, RadioOptions options)
    : model_(modelCode), options_(options), pty_(std::make_unique<PseudoTerminal>())
{
    thread_ = std::thread(&SimulatedRadio::run, this);
}

SimulatedRadio::~SimulatedRadio()
{
    // run sees stop_ within one 20 ms read, and the join happens before the pty is destroyed.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

double& SimulatedRadio::freqRef(char vfo) { return vfo == 'B' ? freqB_ : freqA_; }
int& SimulatedRadio::modeRef(char vfo) { return vfo == 'B' ? modeB_ : modeA_; }

void SimulatedRadio::setFrequency(char vfo, double hz)
{
    std::string unasked;
    {
        std::lock_guard lock(mutex_);
        freqRef(vfo) = hz;
        // With transceive on, a change to the active VFO is announced unasked as command 0x00,
        // which icomFrequencyFrame addresses to 0x00.
        if (rigModel(model_).family == RigFamily::Icom && options_.icomTransceive && vfo == vfo_)
            unasked = icomFrequencyFrame(0x00);
    }
    // The frame is written after the lock is released, because reply may sleep between split
    // halves.
    if (!unasked.empty())
        reply(unasked);
}

void SimulatedRadio::setMode(char vfo, int rigMode)
{
    std::lock_guard lock(mutex_);
    modeRef(vfo) = rigMode;
}

void SimulatedRadio::setVfo(char vfo)
{
    std::lock_guard lock(mutex_);
    vfo_ = vfo;
}

double SimulatedRadio::frequency(char vfo) const
{
    std::lock_guard lock(mutex_);
    return vfo == 'B' ? freqB_ : freqA_;
}

int SimulatedRadio::mode(char vfo) const
{
    std::lock_guard lock(mutex_);
    return vfo == 'B' ? modeB_ : modeA_;
}

char SimulatedRadio::vfo() const
{
    std::lock_guard lock(mutex_);
    return vfo_;
}

bool SimulatedRadio::ptt() const
{
    std::lock_guard lock(mutex_);
    return ptt_;
}

std::string SimulatedRadio::keyerText() const
{
    std::lock_guard lock(mutex_);
    return keyerText_;
}

int SimulatedRadio::keyerSpeed() const
{
    std::lock_guard lock(mutex_);
    return keyerSpeed_;
}

std::string SimulatedRadio::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

void SimulatedRadio::clearReceived()
{
    std::lock_guard lock(mutex_);
    received_.clear();
}

bool SimulatedRadio::waitFor(const std::function<bool(const std::string&)>& done,
                             std::chrono::milliseconds timeout) const
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Each check works on a locked copy of received_. A condition already true returns true
        // even with a zero timeout.
        if (done(received()))
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
}

bool SimulatedRadio::waitForBytes(std::string_view expected, std::chrono::milliseconds timeout) const
{
    return waitFor([expected](const std::string& got) { return got.find(expected) != std::string::npos; },
                   timeout);
}

// Goes straight to the pty, past silent_ and the split option.
void SimulatedRadio::sendRaw(std::string_view bytes) { pty_->write(bytes); }

void SimulatedRadio::hangUp()
{
    // The reader thread is stopped before the pty ends are closed.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    pty_->hangUp();
}

void SimulatedRadio::run()
{
    while (!stop_) {
        // Returns as soon as any byte arrives. The 20 ms limit bounds how long stop_ can go
        // unnoticed.
        std::string bytes = pty_->read(20ms);
        if (!bytes.empty())
            handle(bytes);
    }
}

void SimulatedRadio::handle(std::string_view bytes)
{
    {
        std::lock_guard lock(mutex_);
        // received_ keeps every byte for tests, while input_ keeps only the bytes not yet cut into
        // commands.
        received_.append(bytes);
        input_.append(bytes);
    }
    // Other families only collect bytes and never answer.
    switch (rigModel(model_).family) {
    case RigFamily::Kenwood: handleKenwood(); break;
    case RigFamily::Yaesu: handleYaesu(); break;
    case RigFamily::Icom: handleIcom(); break;
    default: break;
    }
}

void SimulatedRadio::reply(std::string bytes)
{
    // Silence drops answers only, so commands still change the state.
    if (silent_ || bytes.empty())
        return;
    // An answer of n bytes goes out as its first n/2 bytes, a pause of splitGap, then the rest: 7
    // bytes go out as 3, then 4.
    if (options_.splitReplies && bytes.size() > 1) {
        std::size_t half = bytes.size() / 2;
        pty_->write(std::string_view(bytes).substr(0, half));
        std::this_thread::sleep_for(options_.splitGap);
        pty_->write(std::string_view(bytes).substr(half));
        return;
    }
    pty_->write(bytes);
}

// ---- Kenwood -----------------------------------------------------------------

void SimulatedRadio::handleKenwood()
{
    for (;;) {
        std::string command;
        {
            std::lock_guard lock(mutex_);
            // A command without its ';' stays in input_ for the next read. kenwoodCommand is
            // called outside this lock because it takes the mutex itself.
            auto end = input_.find(';');
            if (end == std::string::npos)
                return;
            command = input_.substr(0, end + 1);
            input_.erase(0, end + 1);
        }
        kenwoodCommand(command);
    }
}

std::string SimulatedRadio::kenwoodIf() const
{
    char freq[32];
    // Called with the mutex held. The frequency is in Hz, zero-padded to 11 digits: 7012340
    // becomes 00007012340.
    std::snprintf(freq, sizeof freq, "%011.0f", vfo_ == 'B' ? freqB_ : freqA_);
    int mode = vfo_ == 'B' ? modeB_ : modeA_;
    // A mode number outside the table gets digit '2', and kRigCwN gets '3' unless the model's
    // reverseCwIsNarrow flag is set.
    char digit = mode >= 0 && mode < kRigModeCount ? kKenwoodDigits[mode] : '2';
    if (mode == kRigCwN && !rigModel(model_).reverseCwIsNarrow)
        digit = '3';
    // IF, frequency, step, RIT offset, RIT, XIT, memory, TX, mode, VFO, scan,
    // split, tone, tone number, blank: 37 characters and the ';'.
    std::string text = std::string("IF") + freq + "     " + "+0000" + "000" + "00" + (ptt_ ? '1' : '0') + digit +
                       (vfo_ == 'B' ? '1' : '0') + "000" + "00" + " " + ";";
    return text;
}

void SimulatedRadio::kenwoodCommand(const std::string& c)
{
    std::string answer;
    {
        std::lock_guard lock(mutex_);
        auto head = c.substr(0, 2);
        // Parses what lies between the two-letter head and the ';': FA00014025000; gives 14025000,
        // and KS025; gives 25.
        auto number = [&c] { return std::atof(c.substr(2, c.size() - 3).c_str()); };
        if (c == "IF;") {
            answer = kenwoodIf();
        } else if ((head == "FA" || head == "FB") && c.size() == 3) {
            char freq[32];
            std::snprintf(freq, sizeof freq, "%011.0f", head == "FA" ? freqA_ : freqB_);
            answer = head + freq + ";";
        } else if ((head == "FA" || head == "FB") && c.size() == 14) {
            freqRef(head == "FA" ? 'A' : 'B') = number();
        } else if (head == "MD" && c.size() == 4) {
            // An unknown digit leaves the mode unchanged.
            for (int m = 0; m < kRigModeCount; ++m)
                if (kKenwoodDigits[m] == c[2]) {
                    modeRef(vfo_) = m;
                    break;
                }
        } else if ((head == "FR" || head == "FN") && c.size() == 4) {
            // Any digit other than '1' selects A.
            vfo_ = c[2] == '1' ? 'B' : 'A';
        } else if (c == "TX;" || c == "RX;") {
            ptt_ = c == "TX;";
        } else if (head == "KY" && c.size() == 28) {
            // Index 2 is skipped, and the 24 characters after it are appended as sent, padding
            // included.
            keyerText_ += c.substr(3, 24);
        } else if (head == "KS" && c.size() == 6) {
            keyerSpeed_ = static_cast<int>(number());
        } else if (c == "ID;") {
            char id[16];
            std::snprintf(id, sizeof id, "ID%03d;", options_.kenwoodId);
            // kenwoodId 0 refuses ID like an unknown command, and 5 gives ID005;.
            answer = options_.kenwoodId ? id : "?;";
        } else if (c != ";") {
            // A lone ';' gets no answer. Any other command not matched above, including FA with
            // the wrong length, gets ?;.
            answer = "?;";
        }
    }
    reply(answer);
}

// ---- Yaesu -------------------------------------------------------------------

void SimulatedRadio::handleYaesu()
{
    for (;;) {
        unsigned char block[5];
        {
            std::lock_guard lock(mutex_);
            // Blocks are 5 bytes with the opcode last, and fewer than 5 bytes wait for more.
            if (input_.size() < 5)
                return;
            std::memcpy(block, input_.data(), 5);
            input_.erase(0, 5);
        }
        yaesuBlock(block);
    }
}

std::string SimulatedRadio::yaesuStatus() const
{
    const RigModelInfo& info = rigModel(model_);
    // Called with the mutex held. The reply is zero-filled to the model's status length, and
    // models without a case here send only zeros.
    std::string r(static_cast<std::size_t>(info.statusLength), '\0');
    switch (model_) {
    case 1:   // FT-1000
        // 10 Hz units over 3 bytes: 7012340 Hz gives 701234, which is 0x0AB332.
        putBigEndian(r, 1, static_cast<std::uint32_t>(std::llround(freqA_ / 10)), 3);
        putBigEndian(r, 17, static_cast<std::uint32_t>(std::llround(freqB_ / 10)), 3);
        // The FT-1000 shares the mode and VFO bytes below. The model_ == 2 test keeps the MP
        // frequency encoding off it.
        [[fallthrough]];
    case 2:   // FT-1000MP
        if (model_ == 2) {
            // Steps of 0.625 Hz over 4 bytes: 14025000 Hz gives 22440000.
            putBigEndian(r, 1, static_cast<std::uint32_t>(std::llround(freqA_ / 0.625)), 4);
            putBigEndian(r, 17, static_cast<std::uint32_t>(std::llround(freqB_ / 0.625)), 4);
        }
        r[7] = static_cast<char>(byteOf(kFt1000Modes, modeA_, 2));
        r[23] = static_cast<char>(byteOf(kFt1000Modes, modeB_, 2));
        r[32] = vfo_ == 'B' ? 0x01 : 0x00;
        r[33] = vfo_ == 'B' ? 0x20 : 0x00;
        break;
    case 3:   // FT-920
        putBigEndian(r, 1, static_cast<std::uint32_t>(std::llround(freqA_)), 4);
        putBigEndian(r, 15, static_cast<std::uint32_t>(std::llround(freqB_)), 4);
        r[7] = static_cast<char>(byteOf(kFt920Modes, modeA_, 0x41));
        r[21] = static_cast<char>(byteOf(kFt920Modes, modeB_, 0x41));
        r[28] = vfo_ == 'B' ? 0x01 : 0x00;
        r[29] = vfo_ == 'B' ? 0x20 : 0x00;
        break;
    case 6: {   // FT-100: the active VFO's record first
        double first = vfo_ == 'B' ? freqB_ : freqA_, second = vfo_ == 'B' ? freqA_ : freqB_;
        // Steps of 1.25 Hz: 7012340 Hz gives 5609872.
        putBigEndian(r, 1, static_cast<std::uint32_t>(std::llround(first / 1.25)), 4);
        putBigEndian(r, 17, static_cast<std::uint32_t>(std::llround(second / 1.25)), 4);
        r[5] = static_cast<char>(byteOf(kFt100Modes, modeA_, 2));
        r[21] = static_cast<char>(byteOf(kFt100Modes, modeB_, 2));
        if (vfo_ == 'B')
            r[17] = static_cast<char>(r[17] | 0x04);
        break;
    }
    default: break;
    }
    return r;
}

std::string SimulatedRadio::compactReply() const
{
    double hz = vfo_ == 'B' ? freqB_ : freqA_;
    // 10 Hz units as 8 BCD digits, most significant pair first: 14025000 Hz gives bytes 01 40 25
    // 00, followed by the mode byte.
    long long tens = std::llround(hz / 10);
    std::string r(5, '\0');
    for (int i = 3; i >= 0; --i) {
        r[static_cast<std::size_t>(i)] = static_cast<char>(bcdPair(tens % 100));
        tens /= 100;
    }
    r[4] = static_cast<char>(byteOf(kCompactModes, vfo_ == 'B' ? modeB_ : modeA_, 0x02));
    return r;
}

void SimulatedRadio::yaesuBlock(const unsigned char* b)
{
    const auto group = rigModel(model_).yaesu;
    // Every group other than Status and Ft100 is handled as compact.
    const bool status = group == YaesuGroup::Status || group == YaesuGroup::Ft100;
    std::string answer;
    {
        std::lock_guard lock(mutex_);
        const unsigned char op = b[4];
        if (status) {
            if (op == 0xFA) {
                answer = yaesuStatus();
            } else if (op == 0x0A || op == 0x8A) {
                long long tens = 0;
                // Here b[3] is the most significant pair: 00 25 40 01 gives 1402500, and 14025000
                // Hz after the times ten.
                for (int i = 3; i >= 0; --i)
                    tens = tens * 100 + fromBcd(b[i]);
                freqRef(op == 0x0A ? 'A' : 'B') = static_cast<double>(tens) * 10;
            } else if (op == 0x0C) {
                // Only the Status group carries a VFO-B flag, in bit 0x80. Without it the active
                // VFO changes, and a byte the table lacks keeps the mode.
                const bool forB = group == YaesuGroup::Status && (b[3] & 0x80);
                const unsigned char value = group == YaesuGroup::Status ? (b[3] & 0x7F) : b[3];
                int& mode = modeRef(forB ? 'B' : vfo_);
                mode = group == YaesuGroup::Status ? modeOf(kStatusSetModes, value, mode)
                                                   : modeOf(kFt100Modes, value, mode);
            } else if (op == 0x05) {
                vfo_ = b[3] == 1 ? 'B' : 'A';
            } else if (op == 0x0F) {
                // Only the value 1 keys the transmitter.
                ptt_ = (group == YaesuGroup::Ft100 ? b[0] : b[3]) == 1;
            }
        } else {
            switch (op) {
            case 0x03: answer = compactReply(); break;
            // The 0x80 bit tells the PTT state.
            case 0xF7: answer = std::string(1, ptt_ ? '\x80' : '\x00'); break;
            case 0xE7: answer = std::string(1, '\x00'); break;
            case 0x01: {
                long long tens = 0;
                // Unlike the status group, b[0] is the most significant pair here.
                for (int i = 0; i < 4; ++i)
                    tens = tens * 100 + fromBcd(b[i]);
                freqRef(vfo_) = static_cast<double>(tens) * 10;
                break;
            }
            // An unknown mode byte keeps the current mode.
            case 0x07: modeRef(vfo_) = modeOf(kCompactModes, b[0], modeRef(vfo_)); break;
            case 0x81: vfo_ = vfo_ == 'A' ? 'B' : 'A'; break;
            case 0x08: ptt_ = true; break;
            case 0x88: ptt_ = false; break;
            default: break;
            }
        }
    }
    // The compact radios answer the three poll blocks in one go; hold the first
    // two parts until the RX status request so a reply is one burst.
    if (!status) {
        std::lock_guard lock(mutex_);
        pendingCompact_ += answer;
        // Polling with 0x03, 0xF7 and 0xE7 sends 5 + 1 + 1 = 7 bytes in one reply. Any blocks sent
        // before 0xE7 add nothing if they produce no answer.
        if (b[4] != 0xE7)
            return;
        answer.swap(pendingCompact_);
        pendingCompact_.clear();
    }
    reply(answer);
}

// ---- ICOM --------------------------------------------------------------------

std::string SimulatedRadio::icomFrequencyFrame(unsigned char command) const
{
    // Called with the mutex held. Five BCD bytes, least significant pair first: 7012340 Hz gives
    // 40 23 01 07 00. Command 0x00 is addressed to 0x00 and all other commands to E0.
    const unsigned char address = rigModel(model_).civAddress;
    long long hz = std::llround(vfo_ == 'B' ? freqB_ : freqA_);
    std::string f{'\xFE', '\xFE', static_cast<char>(command == 0x00 ? 0x00 : 0xE0), static_cast<char>(address),
                  static_cast<char>(command)};
    for (int i = 0; i < 5; ++i) {
        f.push_back(static_cast<char>(bcdPair(hz % 100)));
        hz /= 100;
    }
    f.push_back('\xFD');
    return f;
}

std::string SimulatedRadio::icomModeFrame() const
{
    const unsigned char address = rigModel(model_).civAddress;
    int mode = vfo_ == 'B' ? modeB_ : modeA_;
    // Narrow CW and FM go out as CW and FM with filter 2, and modes missing from kIcomModes go out
    // as 0x03.
    unsigned char code = byteOf(kIcomModes, mode == kRigCwN ? kRigCw : mode == kRigFmN ? kRigFm : mode, 0x03);
    unsigned char filter = mode == kRigCwN || mode == kRigFmN ? 0x02 : 0x01;
    return std::string{'\xFE', '\xFE', '\xE0', static_cast<char>(address), '\x04', static_cast<char>(code),
                       static_cast<char>(filter), '\xFD'};
}

void SimulatedRadio::handleIcom()
{
    for (;;) {
        std::string frame;
        {
            std::lock_guard lock(mutex_);
            // Everything up to and including the first FD counts as one frame, whatever precedes
            // it.
            auto end = input_.find('\xFD');
            if (end == std::string::npos)
                return;
            frame = input_.substr(0, end + 1);
            input_.erase(0, end + 1);
        }
        icomFrame(frame);
    }
}

void SimulatedRadio::icomFrame(const std::string& frame)
{
    // The echo is sent before any checks, even for frames that are then ignored, and in one write.
    if (options_.icomEcho && !silent_)
        pty_->write(frame);
    const unsigned char address = rigModel(model_).civAddress;
    auto u = [&frame](std::size_t i) { return static_cast<unsigned char>(frame[i]); };
    // The sender byte is not checked, and u(4) is the command.
    if (frame.size() < 6 || u(0) != 0xFE || u(1) != 0xFE || (u(2) != address && u(2) != 0x00))
        return;
    std::string answer;
    // FB accepts a command and FA refuses it.
    auto ok = [address](bool good) {
        return std::string{'\xFE', '\xFE', '\xE0', static_cast<char>(address), static_cast<char>(good ? 0xFB : 0xFA),
                           '\xFD'};
    };
    {
        std::lock_guard lock(mutex_);
        switch (u(4)) {
        case 0x03: answer = icomFrequencyFrame(0x03); break;
        case 0x04: answer = icomModeFrame(); break;
        case 0x05:
            // A set-frequency frame holds five BCD bytes, least significant first, so they are
            // read from the ninth byte down.
            if (frame.size() == 11) {
                long long hz = 0;
                for (std::size_t i = 9; i >= 5; --i)
                    hz = hz * 100 + fromBcd(u(i));
                freqRef(vfo_) = static_cast<double>(hz);
                answer = ok(true);
            } else {
                answer = ok(false);
            }
            break;
        case 0x06: {
            // An unknown byte is refused and leaves the mode alone. The filter byte is not read.
            int mode = frame.size() >= 7 ? modeOf(kIcomModes, u(5), -1) : -1;
            if (mode >= 0)
                modeRef(vfo_) = mode;
            answer = ok(mode >= 0);
            break;
        }
        case 0x07:
            // 0xB0 exchanges the contents of A and B, 0x01 selects B, and any other byte selects
            // A. A frame too short to carry a byte still gets FB.
            if (frame.size() >= 7 && u(5) == 0xB0)
                std::swap(freqA_, freqB_), std::swap(modeA_, modeB_);
            else if (frame.size() >= 7)
                vfo_ = u(5) == 0x01 ? 'B' : 'A';
            answer = ok(true);
            break;
        default: answer = ok(false); break;
        }
    }
    // The collision bytes go in front of the answer inside the same reply.
    if (options_.icomCollision)
        answer.insert(0, "\xFC\xFC");
    reply(answer);
}

} // namespace hanto::sim
