#pragma once
// The worked-callsign table: every station from the super-check list and every
// station worked, in one table sorted by callsign. Entries never move in memory
// once created, so windows and the tally may keep pointers to them.
#include "log/QsoCodes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hanto {

class CQso;

struct CallsignEntry {
    // CP932; a created entry keeps the callsign of its first QSO. Fixed once the
    // entry is in the table (the table is sorted and indexed by it).
    std::string callsign;
    std::string info;       // contest number from the super-check list (at most 15 bytes)
    std::string extra;      // third word of the super-check line (at most 255 bytes)
    std::array<std::int32_t, kBandCount> count{};
    // QSOs with this station per band, in the order they were counted in.
    std::array<std::vector<CQso*>, kBandCount> qsos;

    // QSOs with this station on all bands.
    int total() const;
};

class CallsignTable {
    struct Less {
        using is_transparent = void;
        bool operator()(const CallsignEntry* a, const CallsignEntry* b) const
        {
            return a->callsign < b->callsign;
        }
        bool operator()(const CallsignEntry* a, std::string_view b) const
        {
            return std::string_view(a->callsign) < b;
        }
        bool operator()(std::string_view a, const CallsignEntry* b) const
        {
            return a < std::string_view(b->callsign);
        }
    };
    using Set = std::multiset<CallsignEntry*, Less>;

public:
    // Walks the entries in callsign order (byte-wise, unsigned); equal callsigns
    // stay in the order they were inserted.
    template <class Entry, class Base>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = CallsignEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = Entry*;
        using reference = Entry&;
        Iterator() = default;
        explicit Iterator(Base it) : it_(it) {}
        reference operator*() const { return **it_; }
        pointer operator->() const { return *it_; }
        Iterator& operator++() { ++it_; return *this; }
        Iterator operator++(int) { auto t = *this; ++it_; return t; }
        Iterator& operator--() { --it_; return *this; }
        Iterator operator--(int) { auto t = *this; --it_; return t; }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }

    private:
        Base it_{};
    };
    using iterator = Iterator<CallsignEntry, Set::const_iterator>;
    using const_iterator = Iterator<const CallsignEntry, Set::const_iterator>;

    iterator begin() { return iterator(set_.begin()); }
    iterator end() { return iterator(set_.end()); }
    const_iterator begin() const { return const_iterator(set_.begin()); }
    const_iterator end() const { return const_iterator(set_.end()); }
    std::size_t size() const { return set_.size(); }
    bool empty() const { return set_.empty(); }
    void clear();
    // Room for this many more entries, so a large log opens without rehashing.
    void reserve(std::size_t more) { firstByBase_.reserve(firstByBase_.size() + more); }

    // The first entry (in table order) whose base call equals `baseCall`; nullptr
    // when there is none. `baseCall` must already be cut at its '/'.
    CallsignEntry* findByBaseCall(std::string_view baseCall);
    const CallsignEntry* findByBaseCall(std::string_view baseCall) const;

    // Every entry whose base call equals `baseCall`, in table order.
    std::vector<CallsignEntry*> entriesWithBaseCall(std::string_view baseCall) const;

    // Inserts an entry at its sorted place (after any equal callsigns).
    CallsignEntry& insert(std::string callsign, std::string info = {}, std::string extra = {});

    // Adds the super-check list (the "zlog.spc" format) to the table. A file that
    // cannot be read adds nothing. Returns the number of entries added.
    std::size_t loadSuperCheck(const std::filesystem::path& file);
    std::size_t loadSuperCheckText(std::string_view text);

    CallsignTable() = default;
    CallsignTable(const CallsignTable&) = delete;
    CallsignTable& operator=(const CallsignTable&) = delete;

private:
    CallsignEntry& newEntry();
    void index(CallsignEntry& entry);

    // Entries live in blocks that never move, so a list of 50,000 stations
    // costs a few hundred allocations instead of one per station.
    static constexpr std::size_t kBlockSize = 512;
    std::vector<std::unique_ptr<CallsignEntry[]>> blocks_;
    std::size_t usedInLastBlock_ = kBlockSize;
    Set set_;
    // First entry (table order) of each base call, so the lookup made for every
    // QSO counted in does not walk down the tree. Keys view the entries' callsigns.
    std::unordered_map<std::string_view, CallsignEntry*> firstByBase_;
};

} // namespace hanto
