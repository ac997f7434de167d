#pragma once
// The bytes a DX cluster sends over telnet, turned into text lines. Telnet
// option requests are refused politely (DO gets WONT, WILL gets DONT, each
// once), sub-negotiations are skipped, NUL bytes are dropped, and a line ends
// at CR, LF or CR LF. Memory stays bounded whatever arrives: a line longer
// than the limit keeps its start and loses the rest up to its line end.
#include <bitset>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hanto::net {

class ClusterStream {
public:
    static constexpr std::size_t kMaxLine = 1024;

    // Takes bytes as they arrived.
    void feed(std::string_view bytes);

    bool hasLine() const { return !lines_.empty(); }
    // The oldest whole line, without its line end; only when hasLine().
    std::string nextLine();
    std::size_t linesWaiting() const { return lines_.size(); }
    // The start of a line not ended yet: a prompt such as "login: " waits here.
    const std::string& partial() const { return partial_; }
    // Takes the prompt that was answered, so what follows starts a line.
    std::string takePartial();
    // Telnet answers to send back, taken once.
    std::string takeReplies();

    std::size_t truncatedLines() const { return truncated_; }
    std::size_t droppedBytes() const { return dropped_; }
    // A fresh connection: nothing held, no option answered yet.
    void clear();

private:
    enum class State { Data, Command, Option, Sub, SubCommand };
    void byte(unsigned char c);
    void text(char c);
    void endLine();
    void answer(unsigned char verb, unsigned char option);

    State state_ = State::Data;
    unsigned char verb_ = 0;
    bool afterCr_ = false;
    bool cut_ = false;
    std::string partial_;
    std::deque<std::string> lines_;
    std::string replies_;
    std::bitset<256> refusedDo_;
    std::bitset<256> refusedWill_;
    std::size_t truncated_ = 0;
    std::size_t dropped_ = 0;
};

} // namespace hanto::net
