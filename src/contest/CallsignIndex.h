#pragma once
// A flat copy of the worked-callsign table's callsigns, in table order, with an
// index of the character pairs each callsign contains. The lookups run on every
// keystroke (partial check, super check partial, check callsign) find the
// entries containing a text through the list of its rarest pair instead of
// walking the table's tree or scanning every callsign.
#include <array>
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
    // whenever the table may have been replaced (a log closed, another opened).
    void invalidate() { stale_ = true; }
    // Rebuilds when invalidated or when the table's size changed (the table only
    // grows while a log is open).
    void sync(const CallsignTable& table);
    // The table has just grown by this one entry (a QSO with a new station). It
    // is kept aside, so logging a QSO costs no rebuild; after many the copy is
    // rebuilt once. Any other growth is left to sync.
    void noteAdded(const CallsignTable& table, const CallsignEntry& entry);
    static constexpr std::size_t kRecentLimit = 512;

    // Calls `visit` for each entry whose whole callsign contains `text`, in table
    // order, until `visit` returns false. An empty text visits every entry. The
    // callsign is passed from the copy, so a visit that only looks at it does not
    // touch the entry at all.
    using Visit = std::function<bool(std::string_view callsign, const CallsignEntry&)>;
    void forEachContaining(const CallsignTable& table, std::string_view text, const Visit& visit);
    // The same for entries whose callsign contains every one of `texts` and is
    // at least `minLength` bytes long.
    void forEachContainingAll(const CallsignTable& table, const std::vector<std::string_view>& texts,
                              const Visit& visit, std::size_t minLength = 0);

    // The last entry (in table order) whose callsign contains `text` and that
    // `accept` takes; nullptr when none.
    const CallsignEntry* lastContaining(const CallsignTable& table, std::string_view text,
                                        const std::function<bool(const CallsignEntry&)>& accept);

    std::size_t size() const { return entries_.size(); }

private:
    // Entry indices (ascending) of the callsigns holding a byte or a byte pair.
    struct Postings {
        std::vector<std::uint32_t> start;   // one more than keys
        std::vector<std::uint32_t> list;
        std::pair<const std::uint32_t*, const std::uint32_t*> of(std::size_t key) const
        {
            return {list.data() + start[key], list.data() + start[key + 1]};
        }
    };

    std::string_view callsignAt(std::size_t i) const
    {
        return std::string_view(buffer_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }
    void buildPostings(Postings& postings, std::size_t keys, std::size_t width);
    // The candidate list for `text`: every entry containing it is in it.
    using Range = std::pair<const std::uint32_t*, const std::uint32_t*>;
    Range candidates(std::string_view text) const;
    // Whether a callsign holds every text; `exact` is the length up to which the
    // candidate list already guarantees it.
    static bool containsAll(std::string_view call, const std::vector<std::string_view>& texts,
                            std::size_t exact);

    std::string buffer_;                       // callsigns, back to back
    std::vector<std::uint32_t> starts_;        // offset of each callsign, and the end
    std::vector<const CallsignEntry*> entries_;
    std::vector<std::uint32_t> all_;           // 0..n-1, for the empty text
    Postings singles_;
    Postings pairs_;
    // Entries added since the copy was built, in table order (a later one goes
    // after equal callsigns, as in the table).
    struct Recent {
        std::string callsign;
        const CallsignEntry* entry;
    };
    std::vector<Recent> recent_;
    std::size_t tableSize_ = 0;
    bool stale_ = true;
};

} // namespace hanto
