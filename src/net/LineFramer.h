#pragma once
// Turns the bytes of a TCP stream into whole lines, each with its line end
// ("\r\n" or "\n") still on it, as both ends of the network take them. A line
// longer than the limit is dropped whole rather than held in memory; the
// bytes after it up to its line feed go with it.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hanto::net {

class LineFramer {
public:
    explicit LineFramer(std::size_t limit) : limit_(limit) {}

    // Adds bytes as they arrived; returns how many lines were dropped for
    // being over the limit.
    int feed(std::string_view bytes);
    bool hasLine() const { return !lines_.empty(); }
    // The oldest whole line; only when hasLine().
    std::string next();

    // The start of a line still waiting for its line feed.
    const std::string& partial() const { return partial_; }
    bool hasPartial() const { return !partial_.empty(); }
    // Inside an over-long line, throwing bytes away until its line feed.
    bool skipping() const { return skipping_; }
    // Forgets everything, for a fresh connection.
    void clear();

private:
    std::size_t limit_;
    std::deque<std::string> lines_;
    std::string partial_;
    bool skipping_ = false;
};

} // namespace hanto::net
