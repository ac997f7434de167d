/*
 * Keeps a flat copy of the table's callsigns in table order, plus posting lists of the entries
 * that hold each byte and each byte pair; sync rebuilds all of it when marked stale or when the
 * table's size has changed. Entries passed to noteAdded wait in a sorted side list until the next
 * rebuild, and each lookup merges them with the main copy so results stay in table order. A lookup
 * takes the shortest posting list that any of its texts allows and tests each candidate with a
 * substring search.
 */
#include "contest/CallsignIndex.h"

#include "contest/CallsignTable.h"

#include <algorithm>
#include <numeric>

namespace hanto {
namespace {

// The posting key: one byte (0..255), or two bytes as one value (0..65535), high byte first.
std::size_t keyOf(std::string_view s, std::size_t at, std::size_t width)
{
    std::size_t key = static_cast<unsigned char>(s[at]);
    if (width == 2)
        key = key << 8 | static_cast<unsigned char>(s[at + 1]);
    return key;
}

} // namespace

void CallsignIndex::sync(const CallsignTable& table)
{
    // Growth already counted by noteAdded leaves tableSize_ equal to the size, so no rebuild
    // happens.
    if (!stale_ && tableSize_ == table.size())
        return;
    buffer_.clear();
    starts_.clear();
    entries_.clear();
    starts_.reserve(table.size() + 1);
    entries_.reserve(table.size());
    for (const CallsignEntry& e : table) {
        starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
        entries_.push_back(&e);
        buffer_ += e.callsign;
    }
    starts_.push_back(static_cast<std::uint32_t>(buffer_.size()));
    // The rebuilt copy holds the entries that were kept aside, so the side list starts empty
    // again.
    recent_.clear();
    all_.resize(entries_.size());
    std::iota(all_.begin(), all_.end(), 0u);
    buildPostings(singles_, 256, 1);
    buildPostings(pairs_, 65536, 2);
    tableSize_ = table.size();
    stale_ = false;
}

// Counting sort into one flat list; an entry is listed once per key however
// often the key occurs in its callsign.
void CallsignIndex::buildPostings(Postings& p, std::size_t keys, std::size_t width)
{
    // lastSeen holds entry index plus one, so zero means not yet seen even for entry 0; a callsign
    // like "AAAA" lists pair "AA" once.
    std::vector<std::uint32_t> lastSeen(keys, 0);
    p.start.assign(keys + 1, 0);
    auto forEachKey = [&](auto&& use) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::string_view call = callsignAt(i);
            for (std::size_t at = 0; at + width <= call.size(); ++at) {
                std::size_t key = keyOf(call, at, width);
                if (lastSeen[key] == i + 1)
                    continue;
                lastSeen[key] = static_cast<std::uint32_t>(i + 1);
                use(key, i);
            }
        }
    };
    forEachKey([&p](std::size_t key, std::size_t) { ++p.start[key + 1]; });
    // The counts in start[key + 1] become offsets: after the prefix sum, key k's entries fill
    // list[start[k] .. start[k + 1]).
    std::partial_sum(p.start.begin(), p.start.end(), p.start.begin());
    p.list.resize(p.start[keys]);
    std::vector<std::uint32_t> fill(p.start.begin(), p.start.end() - 1);
    // The second pass must skip the same repeats as the first, or it would write past the counted
    // slots.
    std::fill(lastSeen.begin(), lastSeen.end(), 0);
    forEachKey([&p, &fill](std::size_t key, std::size_t i) {
        p.list[fill[key]++] = static_cast<std::uint32_t>(i);
    });
}

CallsignIndex::Range CallsignIndex::candidates(std::string_view text) const
{
    if (text.empty())
        return {all_.data(), all_.data() + all_.size()};
    if (text.size() == 1)
        return singles_.of(keyOf(text, 0, 1));
    // Every entry containing the text contains each of its adjacent pairs, so the shortest pair
    // list covers them all; for texts of one or two bytes it holds only matches.
    auto best = pairs_.of(keyOf(text, 0, 2));
    for (std::size_t at = 1; at + 2 <= text.size(); ++at) {
        auto list = pairs_.of(keyOf(text, at, 2));
        if (list.second - list.first < best.second - best.first)
            best = list;
    }
    return best;
}

void CallsignIndex::noteAdded(const CallsignTable& table, const CallsignEntry& entry)
{
    // Anything but exactly one new entry, or a full side list, marks the copy stale so the next
    // sync rebuilds it.
    if (stale_ || table.size() != tableSize_ + 1 || recent_.size() >= kRecentLimit) {
        stale_ = true;
        return;
    }
    auto at = std::upper_bound(recent_.begin(), recent_.end(), std::string_view(entry.callsign),
                               [](std::string_view call, const Recent& r) { return call < r.callsign; });
    recent_.insert(at, Recent{entry.callsign, &entry});
    ++tableSize_;
}

void CallsignIndex::forEachContaining(const CallsignTable& table, std::string_view text,
                                      const Visit& visit)
{
    forEachContainingAll(table, {text}, visit);
}

bool CallsignIndex::containsAll(std::string_view call, const std::vector<std::string_view>& texts,
                                std::size_t exact)
{
    for (std::string_view t : texts)
        if (t.size() > exact && call.find(t) == std::string_view::npos)
            return false;
    return true;
}

void CallsignIndex::forEachContainingAll(const CallsignTable& table,
                                         const std::vector<std::string_view>& texts,
                                         const Visit& visit, std::size_t minLength)
{
    sync(table);
    // The shortest list of any of the texts holds every entry that has them all.
    Range range = candidates({});
    for (std::string_view t : texts) {
        Range r = candidates(t);
        if (r.second - r.first < range.second - range.first)
            range = r;
    }
    // Entries kept aside are merged in by callsign; they go after equal ones.
    std::size_t r = 0;
    auto recentBefore = [&](const std::string_view* bound) {
        // Visits side entries that sort strictly below the bound; equal callsigns wait until after
        // the main entry because they were added later. Returns false once a visit asks to stop.
        for (; r < recent_.size() && (!bound || recent_[r].callsign < *bound); ++r)
            if (recent_[r].callsign.size() >= minLength && containsAll(recent_[r].callsign, texts, 0) &&
                !visit(recent_[r].callsign, *recent_[r].entry)) {
                ++r;
                return false;
            }
        return true;
    };
    for (const std::uint32_t* it = range.first; it != range.second; ++it) {
        // Shorter callsigns cannot match; a pattern of many dots and one common
        // letter would otherwise test most of a large list.
        if (starts_[*it + 1] - starts_[*it] < minLength)
            continue;
        std::string_view call = callsignAt(*it);
        if (!containsAll(call, texts, 0))
            continue;
        if (!recentBefore(&call) || !visit(call, *entries_[*it]))
            return;
    }
    recentBefore(nullptr);
}

const CallsignEntry* CallsignIndex::lastContaining(
    const CallsignTable& table, std::string_view text,
    const std::function<bool(const CallsignEntry&)>& accept)
{
    sync(table);
    const std::vector<std::string_view> texts{text};
    auto [first, last] = candidates(text);
    std::size_t r = recent_.size();
    // Backwards through both, the later in table order first.
    for (;;) {
        // exact is 2 because the candidate list for a text of up to two bytes holds only entries
        // containing it.
        while (last != first && !containsAll(callsignAt(*(last - 1)), texts, 2))
            --last;
        const bool haveMain = last != first;
        const bool haveRecent = r > 0;
        if (!haveMain && !haveRecent)
            return nullptr;
        // On equal callsigns the side entry was added later, so walking backwards it comes first.
        if (haveRecent && (!haveMain || recent_[r - 1].callsign >= callsignAt(*(last - 1)))) {
            --r;
            if (containsAll(recent_[r].callsign, texts, 0) && accept(*recent_[r].entry))
                return recent_[r].entry;
        } else {
            --last;
            if (accept(*entries_[*last]))
                return entries_[*last];
        }
    }
}

} // namespace hanto
