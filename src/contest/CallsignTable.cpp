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
            found.push_back(it->get());
        else if (call.size() > baseCall.size() &&
                 static_cast<unsigned char>(call[baseCall.size()]) > '/')
            break;
    }
    return found;
}

CallsignEntry* CallsignTable::findByBaseCall(std::string_view baseCall)
{
    return const_cast<CallsignEntry*>(std::as_const(*this).findByBaseCall(baseCall));
}

CallsignEntry& CallsignTable::insert(std::string callsign, std::string info, std::string extra)
{
    auto entry = std::make_unique<CallsignEntry>();
    entry->callsign = std::move(callsign);
    entry->info = std::move(info);
    entry->extra = std::move(extra);
    CallsignEntry& added = *entry;
    set_.insert(set_.upper_bound(std::string_view(added.callsign)), std::move(entry));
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
    std::vector<std::unique_ptr<CallsignEntry>> read;
    forEachDataLine(text, [&read](std::string_view line) {
        auto words = firstWords(line);
        if (words[0].empty())
            return;
        auto entry = std::make_unique<CallsignEntry>();
        entry->callsign = text::cutToBytes(words[0], kCallsignLimit);
        entry->info = text::cutToBytes(words[1], kInfoLimit);
        entry->extra = text::cutToBytes(words[2], kExtraLimit);
        read.push_back(std::move(entry));
    });
    const std::size_t added = read.size();
    if (!set_.empty()) {
        for (auto& entry : read) {
            CallsignEntry& e = *entry;
            set_.insert(set_.upper_bound(std::string_view(e.callsign)), std::move(entry));
            index(e);
        }
        return added;
    }
    // Into an empty table the list goes in sorted (equal callsigns in file order),
    // each entry placed at the end without a search.
    struct Keyed {
        std::uint64_t head;      // first eight bytes, big-endian: most comparisons end here
        std::string_view call;
        std::size_t index;
    };
    std::vector<Keyed> order;
    order.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        std::string_view call = read[i]->callsign;
        std::uint64_t head = 0;
        for (std::size_t b = 0; b < 8; ++b)
            head = (head << 8) | (b < call.size() ? static_cast<unsigned char>(call[b]) : 0u);
        order.push_back({head, call, i});
    }
    std::stable_sort(order.begin(), order.end(), [](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        return a.call < b.call;
    });
    firstByBase_.reserve(read.size());
    for (const Keyed& k : order) {
        CallsignEntry& e = *read[k.index];
        set_.insert(set_.end(), std::move(read[k.index]));
        index(e);
    }
    return added;
}

} // namespace hanto
