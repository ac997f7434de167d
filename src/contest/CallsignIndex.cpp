#include "contest/CallsignIndex.h"

#include "contest/CallsignTable.h"

#include <algorithm>
#include <cstring>

namespace hanto {

void CallsignIndex::sync(const CallsignTable& table)
{
    if (!stale_ && tableSize_ == table.size())
        return;
    buffer_.clear();
    starts_.clear();
    entries_.clear();
    starts_.reserve(table.size());
    entries_.reserve(table.size());
    for (const CallsignEntry& e : table) {
        starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
        entries_.push_back(&e);
        buffer_ += e.callsign;
        buffer_ += '\n';
    }
    tableSize_ = table.size();
    stale_ = false;
}

void CallsignIndex::forEachContaining(const CallsignTable& table, std::string_view text,
                                      const std::function<bool(const CallsignEntry&)>& visit)
{
    sync(table);
    if (text.empty()) {
        for (const CallsignEntry* e : entries_)
            if (!visit(*e))
                return;
        return;
    }
    const char* data = buffer_.data();
    const std::size_t size = buffer_.size();
    std::size_t from = 0;
    while (from < size) {
        const void* hit = ::memmem(data + from, size - from, text.data(), text.size());
        if (!hit)
            return;
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        // The entry the hit starts in; a hit that runs over its end (a callsign
        // holding the separator byte) is no hit for that entry.
        std::size_t i = static_cast<std::size_t>(
            std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::uint32_t>(at)) -
            starts_.begin() - 1);
        const CallsignEntry& e = *entries_[i];
        if (at + text.size() <= starts_[i] + e.callsign.size()) {
            if (!visit(e))
                return;
            from = starts_[i] + e.callsign.size() + 1;
        } else {
            from = at + 1;
        }
    }
}

} // namespace hanto
