#include "contest/CallsignTable.h"

#include "contest/DataFileLines.h"
#include "io/FileIo.h"
#include "log/CQso.h"
#include "text/Cp932.h"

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
    // Entries sharing a base call sit together from the base call itself on:
    // "JA1ABC", then "JA1ABC/..." (and any "JA1ABC" followed by a byte below '/'),
    // before "JA1ABC0...". Only that run is looked at.
    for (auto it = set_.lower_bound(baseCall); it != set_.end(); ++it) {
        std::string_view call = (*it)->callsign;
        if (!call.starts_with(baseCall))
            break;
        if (baseCallOf(call) == baseCall)
            return it->get();
        if (call.size() > baseCall.size() && static_cast<unsigned char>(call[baseCall.size()]) > '/')
            break;
    }
    return nullptr;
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
    return added;
}

std::size_t CallsignTable::loadSuperCheck(const std::filesystem::path& file)
{
    auto bytes = io::readWholeFile(file);
    return bytes ? loadSuperCheckText(*bytes) : 0;
}

std::size_t CallsignTable::loadSuperCheckText(std::string_view text)
{
    std::size_t added = 0;
    forEachDataLine(text, [&](std::string_view line) {
        auto words = firstWords(line);
        if (words[0].empty())
            return;
        insert(text::cutToBytes(words[0], kCallsignLimit), text::cutToBytes(words[1], kInfoLimit),
               text::cutToBytes(words[2], kExtraLimit));
        ++added;
    });
    return added;
}

} // namespace hanto
