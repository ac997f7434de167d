#pragma once
// A flat copy of the worked-callsign table's callsigns, in table order, so that
// the lookups run on every keystroke (partial check, super check partial, check
// callsign) can find the entries containing a text with one fast substring
// search instead of walking the table's tree node by node.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

class CallsignTable;
struct CallsignEntry;

class CallsignIndex {
public:
    // Marks the copy out of date; the next lookup rebuilds it. The owner calls it
    // whenever the table may have changed in a way that keeps its size (a log
    // closed and another opened).
    void invalidate() { stale_ = true; }
    // Rebuilds when invalidated or when the table's size changed.
    void sync(const CallsignTable& table);

    // Calls `visit` for each entry whose whole callsign contains `text`, in table
    // order, until `visit` returns false. An empty text visits every entry.
    void forEachContaining(const CallsignTable& table, std::string_view text,
                           const std::function<bool(const CallsignEntry&)>& visit);

    std::size_t size() const { return entries_.size(); }

private:
    std::string buffer_;                       // callsigns, each followed by '\n'
    std::vector<std::uint32_t> starts_;        // offset of each callsign in buffer_
    std::vector<const CallsignEntry*> entries_;
    std::size_t tableSize_ = 0;
    bool stale_ = true;
};

} // namespace hanto
