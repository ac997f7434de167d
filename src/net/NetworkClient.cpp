/*
 * Runs one client session of the network window over a Socket. connect opens it, socketConnected
 * sends the login line, and socketReceive passes arriving lines to handleLine, which sends server
 * lines (first word 'i') to serverLine and the rest to stationLine. Server lines set the own user
 * number, rebuild the member list, correct the clock or end the session; station lines update
 * member status, show chat, or become events for the main frame after a QSO check. ownUserNumber_
 * is -1 until 'i UID' arrives and again once the session ends, so it doubles as the logged-in
 * flag.
 */
#include "net/NetworkClient.h"

#include "net/NetWords.h"
#include "log/RecordCheck.h"
#include "platform/JapanTime.h"
#include "text/Words.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "platform/SystemLog.h"
#include "text/Cp932.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace hanto::net {
namespace {

constexpr int kStatusNowTimer = 0;
constexpr int kLinesPerWakeUp = 64;
constexpr const char* kEndedText = "info サーバから切断されました。";

std::optional<long> number(const std::string& word) { return decimalNumber(word); }

} // namespace

// A null clock falls back to the member systemClock_, which is declared before clock_ and so is
// already built when its address is taken. The log path is fixed here from the creation time, so
// one client writes one log file.
NetworkClient::NetworkClient(Host& host, Settings& settings, const AppPaths& paths, EventSink& frame,
                             TimerClient* frameTimers, ClockSetter* clock, std::time_t created)
    : host_(host), settings_(settings), frame_(frame), frameTimers_(frameTimers),
      clock_(clock ? clock : &systemClock_), socket_(host, *this),
      logPath_(paths.system() / timeStampedName(created, "nc"))
{
    window_.status = "接続していません。";
}

NetworkClient::~NetworkClient() { socket_.close(); }

void NetworkClient::changed()
{
    if (onChanged)
        onChanged();
}

// Gives 'HH:MM ' with its trailing blank; 09:05 in Japan time becomes '09:05 ', six characters and
// the terminator in the 16-byte buffer.
std::string NetworkClient::clockText() const
{
    // Messages are stamped with the clock the operator reads everywhere else.
    const std::tm tm = japanCalendar(host_.now());
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M ", &tm);
    return buf;
}

// ---- panes and log ----------------------------------------------------------------

void NetworkClient::showStatus(const std::string& text)
{
    window_.status = text;
    changed();
}

void NetworkClient::showMessage(const std::string& text)
{
    window_.addToPane(clockText() + text);
    changed();
}

// Each entry becomes one record: CRs are dropped, tabs become blanks, and a newline is added only
// when the text lacks one. The file is opened in append mode and closed for each entry. Bytes are
// written as given, so callers convert UTF-8 to CP932 first.
void NetworkClient::writeLog(const std::string& text)
{
    std::string entry;
    entry.reserve(text.size() + 1);
    for (char c : text) {
        if (c == '\r')
            continue;
        entry += c == '\t' ? ' ' : c;
    }
    if (entry.empty() || entry.back() != '\n')
        entry += '\n';
    std::FILE* f = std::fopen(logPath_.c_str(), "ab");
    if (!f) {
        window_.status = "ネットワークログファイルのオープンに失敗しました。";
        changed();
        return;
    }
    const std::string stamp = clockText();
    std::fwrite(stamp.data(), 1, stamp.size(), f);
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fclose(f);
}

void NetworkClient::info(const std::string& text)
{
    showStatus(text);
    showMessage(text);
    writeLog(text::toCp932(text));
}

// ---- connecting -------------------------------------------------------------------

void NetworkClient::connect(const std::string& address, int port, const std::string& loginLine)
{
    // Session state is reset before any socket work, so even a failed attempt keeps nothing of the
    // last session. The time-adjust setting is read only here; a change takes effect at the next
    // connect. The login line is sent later, by socketConnected.
    ownUserNumber_ = -1;
    bandStatus_.fill({});
    timeAdjust_ = readInt(settings_, keys::NetworkTimeAdjust) == 1;
    serverAddress_ = address;
    loginLine_ = loginLine;
    if (!socket_.create()) {
        host_.messageBox("Error at Socket::Create():" + socket_.errorText(), Buttons::Ok, Icon::Error);
        return;
    }
    if (!socket_.connect(address, port)) {
        const std::string why = socket_.errorText();
        socket_.close();
        host_.messageBox("Error at Socket::Connect():" + why, Buttons::Ok, Icon::Error);
        return;
    }
    changed();
}

void NetworkClient::disconnect()
{
    // Only the farewell depends on being connected; a socket still connecting is closed quietly,
    // and the member list is emptied all the same.
    if (socket_.connected())
        info("info サーバ " + text::fromCp932(serverAddress_) + " から切断しました。");
    socket_.close();
    ownUserNumber_ = -1;
    window_.members.clear();
    changed();
}

void NetworkClient::send(const std::string& line)
{
    writeLog("send " + line + "\n");
    if (!socket_.puts(line))
        writeLog("error send \n");
}

// ---- socket notifications -----------------------------------------------------------

void NetworkClient::socketConnected() { send(loginLine_); }

// Lines that have already arrived are taken together (up to a bound), so a
// burst such as a download costs one turn of the event loop per batch rather
// than per line.
void NetworkClient::socketReceive()
{
    // ServerHeard is posted once per wake-up, before any line. The handle is remembered because a
    // line can close the socket ('i END' does, through serverEnded); the loop then stops, and
    // otherwise goes on while another whole line waits, up to kLinesPerWakeUp.
    frame_.post(ServerHeard{});
    const int fd = socket_.handle();
    for (int taken = 0; taken < kLinesPerWakeUp; ++taken) {
        handleLine(socket_.gets());
        if (socket_.handle() != fd || !socket_.lineWaiting())
            break;
    }
}

// The server went away without "i END". Once logged in that is a lost
// connection (a server restarted or killed), so "Auto" brings the station back;
// before login (a full server answering "ERR") it is not.
void NetworkClient::socketClosed()
{
    // Must be read before the reset just below.
    const bool wasLoggedIn = ownUserNumber_ >= 0;
    ownUserNumber_ = -1;
    window_.members.clear();
    if (wasLoggedIn) {
        showMessage(kEndedText);
        writeLog(text::toCp932(kEndedText));
        frame_.post(ConnectionLost{});
    }
    showStatus("接続していません。");
}

void NetworkClient::socketReport(const std::string& text)
{
    info(text);
}

void NetworkClient::socketLost() { frame_.post(ConnectionLost{}); }

void NetworkClient::socketLog(const std::string& text) { writeLog(text); }

// ---- received lines -------------------------------------------------------------------

void NetworkClient::handleLine(const std::string& line)
{
    const std::vector<std::string> words = text::splitWords(line);
    if (words.size() < 2)
        return;
    if (words[0] == "i")
        serverLine(words);
    else
        stationLine(line, words);
}

void NetworkClient::serverLine(const std::vector<std::string>& words)
{
    const std::string& what = words[1];
    // 'i UID 5' makes 5 the own number, which marks the session logged in for socketClosed. The
    // list is emptied because the 'i MBR' lines that follow rebuild it.
    if (what == "UID" && words.size() >= 3) {
        const auto n = number(words[2]);
        if (!n)
            return;
        ownUserNumber_ = static_cast<int>(*n);
        info("info サーバ " + text::fromCp932(serverAddress_) + " へ接続しました。");
        if (frameTimers_)
            host_.startTimer(kStatusNowTimer, 0, frameTimers_);
        window_.members.clear();
    } else if (what == "MBR" && words.size() >= 3) {
        const auto n = number(words[2]);
        if (n)
            memberFrom(static_cast<int>(*n), words.size() >= 4 ? words[3] : std::string());
    } else if (what == "TIME" && words.size() >= 3) {
        if (timeAdjust_)
            correctTime(words[2]);
    } else if (what == "BYE" && words.size() >= 3) {
        const auto n = number(words[2]);
        if (!n)
            return;
        for (const std::string& text : window_.removeUser(static_cast<int>(*n))) {
            const std::string shown = "Disconnect: " + tabsAsBlanks(text);
            showMessage(text::fromCp932(shown));
            writeLog(shown);
        }
    } else if (what == "END") {
        serverEnded();
    }
    changed();
}

// Input still buffered is discarded and both directions shut before disconnect() closes the
// socket, so socketReceive sees the handle change and takes no further line. ConnectionLost then
// goes to the frame as for an unexpected loss.
void NetworkClient::serverEnded()
{
    showMessage(kEndedText);
    writeLog(text::toCp932(kEndedText));
    socket_.discardInput();
    socket_.shutdownBoth();
    disconnect();
    frame_.post(ConnectionLost{});
}

// Splits "band<TAB>rest"; the band is the first field.
void NetworkClient::memberFrom(int user, const std::string& text)
{
    // For '14\tJA1ABC\t...' the band is 14 and the rest goes to putMember. atoi gives 0 for a band
    // that is not a number; with no tab the whole text is read as the band and the fields are
    // empty.
    const std::size_t tab = text.find('\t');
    const int band = std::atoi(text.substr(0, tab).c_str());
    window_.putMember(band, user, tab == std::string::npos ? std::string() : text.substr(tab + 1));
}

// Bands 0 to 15 also keep a band status: the first three fields of the rest, tabs as blanks.
// 'JA1\tOP\t10m\tX' keeps 'JA1 OP 10m', because the loop stops on the third tab.
void NetworkClient::statusFrom(int user, const std::string& fields)
{
    const std::size_t tab = fields.find('\t');
    const int band = std::atoi(fields.substr(0, tab).c_str());
    const std::string rest = tab == std::string::npos ? std::string() : fields.substr(tab + 1);
    if (band >= 0 && band < 16) {
        std::size_t end = 0;
        for (int tabs = 0; end < rest.size(); ++end)
            if (rest[end] == '\t' && ++tabs == 3)
                break;
        bandStatus_[static_cast<std::size_t>(band)] = tabsAsBlanks(rest.substr(0, end));
    }
    // Asked before putMember, which adds the user; only stations not yet listed get a 'Connect:'
    // message.
    const bool known = window_.hasUser(user);
    window_.putMember(band, user, rest);
    if (!known) {
        const std::string shown = "Connect: " + tabsAsBlanks(rest + ":" + std::to_string(user));
        showMessage(text::fromCp932(shown));
        writeLog(shown);
    }
}

void NetworkClient::stationLine(const std::string& line, const std::vector<std::string>& words)
{
    const auto sender = number(words[0]);
    if (!sender)
        return;
    const std::string& command = words[1];
    if (command == "I:") {
        if (words.size() >= 3)
            statusFrom(static_cast<int>(*sender), words[2]);
    } else if (command == "T:" || command == "T!:") {
        chat(line, command);
    } else if (auto event = stationLineEvent(line)) {
        // A record that does not make a valid QSO never reaches the log.
        const std::string sent = withoutLineEnd(std::string_view(line).substr(line.find(command)));
        // The check starts at the command, so recordOfLine sees 'Q: ...' without the sender. A
        // line it does not read as a record goes to the frame unchecked; a refused one is only
        // logged, and changed() still runs.
        if (auto record = recordOfLine(sent)) {
            std::string why;
            if (!checkedQsoLine(*record, &why)) {
                writeLog("refused " + words[0] + " " + command + " " + text::toCp932(why) + ": " +
                         std::string(*record));
                changed();
                return;
            }
        }
        frame_.send(*event);
    }
    changed();
}

// A tab in received chat stands for a line break, so 'JA1 > hi\tok' reaches the frame and the pane
// as two lines. One blank after the command is skipped. The log keeps the CP932 text, and writeLog
// drops its CRs.
void NetworkClient::chat(const std::string& line, const std::string& command)
{
    std::size_t at = line.find(command);
    if (at == std::string::npos)
        return;
    at += command.size();
    if (at < line.size() && line[at] == ' ')
        ++at;
    std::string text;
    for (char c : withoutLineEnd(std::string_view(line).substr(at))) {
        if (c == '\t')
            text += "\r\n";
        else
            text += c;
    }
    frame_.send(NetChat{text, command == "T!:"});
    showMessage(text::fromCp932(text));
    writeLog(text);
}

// "i TIME year,month,weekday,day,hour,minute,second,ms" in UTC.
void NetworkClient::correctTime(const std::string& numbers)
{
    // Up to eight comma-separated numbers are read. Reading stops at the first field that is not a
    // number, and fewer than eight make the time invalid.
    int v[8] = {};
    int count = 0;
    std::size_t at = 0;
    while (count < 8 && at <= numbers.size()) {
        std::size_t end = numbers.find(',', at);
        const auto n = number(numbers.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (!n)
            break;
        v[count++] = static_cast<int>(static_cast<std::uint16_t>(*n));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    const std::tm before = japanCalendar(host_.now());
    char text[160];
    std::string why;
    bool set = false;
    // The checks cover month, day, hour, minute, second (60 allowed) and milliseconds. The weekday
    // v[2] is read but not used, because timegm takes the date from year, month and day.
    if (count == 8 && v[1] >= 1 && v[1] <= 12 && v[3] >= 1 && v[3] <= 31 && v[4] < 24 && v[5] < 60 &&
        v[6] < 61 && v[7] < 1000) {
        std::tm utc{};
        utc.tm_year = v[0] - 1900;
        utc.tm_mon = v[1] - 1;
        utc.tm_mday = v[3];
        utc.tm_hour = v[4];
        utc.tm_min = v[5];
        utc.tm_sec = v[6];
        set = clock_->setUtc(static_cast<std::int64_t>(timegm(&utc)), v[7], why);
    } else {
        why = "サーバの時刻が不正です";
    }
    if (set)
        std::snprintf(text, sizeof text, "info 時刻補正しました(補正前%02d:%02d)。", before.tm_hour, before.tm_min);
    else
        std::snprintf(text, sizeof text, "info 時刻補正できませんでした(%s)。", why.c_str());
    showMessage(text);
    writeLog(text::toCp932(text));
}

// ---- the chat line ----------------------------------------------------------------------

void NetworkClient::sendChat(const std::string& typed, bool urgent)
{
    // The prompt is already CP932 and goes in front as it is; only the typed UTF-8 is converted.
    // Line breaks become tabs, which chat() on the receiving side turns back into CRLF, so
    // 'a\r\nb' goes out as 'a\tb'.
    std::string text = window_.prompt + text::toCp932(typed);
    for (char& c : text)
        if (c == '\n')
            c = '\t';
    std::erase(text, '\r');
    if (isConnected())
        send((urgent ? "T!: " : "T: ") + text);
}

ChatKey NetworkClient::chatKey(const KeyEvent& key, const std::string& typed)
{
    // Alt makes the message urgent, and Shift also moves focus to the callsign box. Ctrl+Enter
    // falls through and ends as None.
    if (key.key == Key::Enter && !key.ctrl) {
        sendChat(typed, key.alt);
        if (key.shift)
            frame_.post(FocusWindow{Window::Console, Control::Callsign});
        return ChatKey::Sent;
    }
    if (key.key == Key::Escape) {
        frame_.post(ReturnToConsole{Window::Network});
        return ChatKey::ToConsole;
    }
    if (key.key != Key::Letter)
        return ChatKey::None;
    if (key.ctrl && !key.alt) {
        switch (key.letter) {
        case 'A': return ChatKey::CaretToStart;
        case 'E': return ChatKey::CaretToEnd;
        case 'K':
        case 'W': return ChatKey::Cleared;
        default: return ChatKey::None;
        }
    }
    if (key.alt && !key.ctrl && !key.shift && key.letter == 'Z') {
        frame_.post(FocusWindow{Window::Console, Control::Callsign});
        return ChatKey::ToCallsign;
    }
    return ChatKey::None;
}

} // namespace hanto::net
