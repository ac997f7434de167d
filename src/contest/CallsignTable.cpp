/*
 * Stores CallsignEntry objects in blocks that never move, keeps pointers to them in a multiset
 * ordered by callsign, and maps each base call to its first entry in that order. insert and the
 * super-check loader get entries from newEntry and set the callsign before handing the entry to
 * set_ and index. Loading into an empty table sorts the whole list once and appends it; loading
 * into a non-empty table inserts each line on its own.
 */
#include "contest/CallsignTable.h"

#include "contest/DataFileLines.h"
#include "io/FileIo.h"
#include "log/CQso.h"
#include "text/Cp932.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace hanto {
namespace {

constexpr std::size_t kCallsignLimit = 31;
constexpr std::size_t kInfoLimit = 15;
constexpr std::size_t kExtraLimit = 255;

} // namespace

int CallsignEntry::total() const
{
    int sum = 0;
    for (int c : count)
        sum += c;
    return sum;
}

const CallsignEntry* CallsignTable::findByBaseCall(std::string_view baseCall) const
{
    auto it = firstByBase_.find(baseCall);
    return it == firstByBase_.end() ? nullptr : it->second;
}

void CallsignTable::clear()
{
    firstByBase_.clear();
    set_.clear();
    blocks_.clear();
    // Setting the count to kBlockSize makes the next newEntry allocate a fresh block.
    usedInLastBlock_ = kBlockSize;
}

CallsignEntry& CallsignTable::newEntry()
{
    // The vector of blocks may reallocate, but that moves only the owning pointers, so entries
    // keep their addresses.
    if (usedInLastBlock_ == kBlockSize) {
        blocks_.push_back(std::make_unique<CallsignEntry[]>(kBlockSize));
        usedInLastBlock_ = 0;
    }
    return blocks_.back()[usedInLastBlock_++];
}

void CallsignTable::index(CallsignEntry& entry)
{
    auto [it, added] = firstByBase_.try_emplace(baseCallOf(entry.callsign), &entry);
    // A new entry goes after equal callsigns, so it only becomes the first of its
    // base call when its callsign sorts strictly before the present first.
    if (!added && entry.callsign < it->second->callsign)
        it->second = &entry;
}

std::vector<CallsignEntry*> CallsignTable::entriesWithBaseCall(std::string_view baseCall) const
{
    std::vector<CallsignEntry*> found;
    for (auto it = set_.lower_bound(baseCall); it != set_.end(); ++it) {
        std::string_view call = (*it)->callsign;
        if (!call.starts_with(baseCall))
            break;
        if (baseCallOf(call) == baseCall)
            found.push_back(*it);
        else if (call.size() > baseCall.size() &&
                 static_cast<unsigned char>(call[baseCall.size()]) > '/')
            break;
    }
    return found;
}

CallsignEntry* CallsignTable::findByBaseCall(std::string_view baseCall)
{
    // The entries are created as non-const objects in the blocks, so the cast only gives back the
    // access they had.
    return const_cast<CallsignEntry*>(std::as_const(*this).findByBaseCall(baseCall));
}

CallsignEntry& CallsignTable::insert(std::string callsign, std::string info, std::string extra)
{
    CallsignEntry& added = newEntry();
    added.callsign = std::move(callsign);
    added.info = std::move(info);
    added.extra = std::move(extra);
    // The hint is the end of the equal range, so the new entry goes after equal callsigns.
    set_.insert(set_.upper_bound(std::string_view(added.callsign)), &added);
    index(added);
    return added;
}

std::size_t CallsignTable::loadSuperCheck(const std::filesystem::path& file)
{
    auto bytes = io::readWholeFile(file);
    return bytes ? loadSuperCheckText(*bytes) : 0;
}

std::size_t CallsignTable::loadSuperCheckText(std::string_view text)
{
    const bool wasEmpty = set_.empty();
    std::size_t added = 0;
    std::vector<CallsignEntry*> read;
    forEachDataLine(text, [this, wasEmpty, &read, &added](std::string_view line) {
        auto words = firstWords(line);
        if (words[0].empty())
            return;
        if (!wasEmpty) {
            insert(text::cutToBytes(words[0], kCallsignLimit),
                   text::cutToBytes(words[1], kInfoLimit), text::cutToBytes(words[2], kExtraLimit));
            ++added;
            return;
        }
        CallsignEntry& e = newEntry();
        e.callsign = text::cutToBytes(words[0], kCallsignLimit);
        e.info = text::cutToBytes(words[1], kInfoLimit);
        e.extra = text::cutToBytes(words[2], kExtraLimit);
        read.push_back(&e);
    });
    if (!wasEmpty)
        return added;
    // Into an empty table the list goes in sorted (equal callsigns in file order),
    // each entry placed at the end without a search.
    struct Keyed {
        std::uint64_t head;      // first eight bytes, big-endian: most comparisons end here
        std::string_view call;
        CallsignEntry* entry;
    };
    std::vector<Keyed> order;
    order.reserve(read.size());
    for (CallsignEntry* e : read) {
        std::string_view call = e->callsign;
        std::uint64_t head = 0;
        // Big-endian packing with zero padding makes heads compare like the first eight bytes
        // taken unsigned: "JA1A" pads with zeros and sorts before "JA1AB".
        for (std::size_t b = 0; b < 8; ++b)
            head = (head << 8) | (b < call.size() ? static_cast<unsigned char>(call[b]) : 0u);
        order.push_back({head, call, e});
    }
    // stable_sort keeps file order among equal callsigns, as insert would by placing each after
    // its equals.
    std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        return a.call < b.call;
    });
    firstByBase_.reserve(read.size());
    for (const Keyed& k : order) {
        // Each entry is not less than the last one, so appending at end() needs no search.
        set_.insert(set_.end(), k.entry);
        index(*k.entry);
    }
    return read.size();
}

} // namespace hanto
