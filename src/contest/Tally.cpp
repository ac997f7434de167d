#include "contest/Tally.h"

#include "log/CQso.h"

#include <algorithm>
#include <map>

namespace hanto {
namespace {

// Removes `q` from a list; returns where it was (the list size when absent).
std::size_t removeFrom(std::vector<CQso*>& list, const CQso* q)
{
    auto it = std::find(list.begin(), list.end(), q);
    std::size_t index = static_cast<std::size_t>(it - list.begin());
    if (it != list.end())
        list.erase(it);
    return index;
}

void insertAt(std::vector<CQso*>& list, std::size_t index, CQso* q)
{
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), q);
}

// Adds (sign > 0) or takes away a value on a band and in the total. Points come
// from files and the network unchecked, so the sums wrap instead of
// overflowing: counting out then always undoes counting in exactly.
void addToBand(BandCounters& counters, int band, int value, int sign)
{
    for (std::int32_t* slot : {&counters[static_cast<std::size_t>(band)], &counters[kSumSlot]}) {
        auto u = static_cast<std::uint32_t>(*slot);
        auto v = static_cast<std::uint32_t>(value);
        *slot = static_cast<std::int32_t>(sign > 0 ? u + v : u - v);
    }
}

} // namespace

void Tally::addStats(const Counted& c, int sign)
{
    auto add = [&c, sign](BandCounters& counters, int value) {
        addToBand(counters, c.band, value, sign);
    };
    add(stats.qsos, 1);
    if (c.cw)
        add(stats.cw, 1);
    add(stats.points, c.points);
    if (c.newMulti)
        add(stats.multipliers, 1);
}

void Tally::countIn(CQso& qso)
{
    if (!isRealBand(qso.band) || counted_.contains(&qso))
        return;
    const int b = qso.band;
    Counted c;
    c.band = b;
    c.cw = qso.mode == kModeCw;
    c.points = qso.points;
    c.newMulti = qso.newMulti1 > 0;

    c.station = callsigns.findByBaseCall(qso.baseCall());
    if (!c.station)
        c.station = &callsigns.insert(qso.callsign);
    c.multiplier = multipliers.findEntry(qso.multi1);

    // Put straight back after being counted out (an edit): it keeps its place in
    // the lists, and a new-multiplier flag that moved away comes back.
    const bool returning = lastOut_.qso == &qso && lastOut_.was.band == b;
    const bool sameStation = returning && lastOut_.was.station == c.station;
    const bool sameMultiplier = returning && c.multiplier && lastOut_.was.multiplier == c.multiplier;

    ++c.station->count[b];
    insertAt(c.station->qsos[b], sameStation ? lastOut_.stationIndex : c.station->qsos[b].size(),
             &qso);
    if (c.multiplier) {
        MultiplierEntry& m = *c.multiplier;
        ++m.worked[b];
        insertAt(m.qsos[b], sameMultiplier ? lastOut_.multiplierIndex : m.qsos[b].size(), &qso);
        m.wanted[b] = false;
    }
    addStats(c, +1);

    if (sameMultiplier && c.newMulti && lastOut_.flagMovedTo) {
        auto moved = counted_.find(lastOut_.flagMovedTo);
        if (moved != counted_.end() && moved->second.newMulti) {
            lastOut_.flagMovedTo->newMulti1 = 0;
            moved->second.newMulti = false;
            stats.multipliers[b] -= 1;
            stats.multipliers[kSumSlot] -= 1;
        }
    }
    counted_.emplace(&qso, c);
    lastOut_ = {};
}

void Tally::countOut(CQso& qso)
{
    auto it = counted_.find(&qso);
    if (it == counted_.end())
        return;
    Counted c = it->second;
    counted_.erase(it);
    const int b = c.band;
    LastOut out;
    out.qso = &qso;
    out.was = c;

    --c.station->count[b];
    out.stationIndex = removeFrom(c.station->qsos[b], &qso);

    bool flagMoved = false;
    if (c.multiplier) {
        MultiplierEntry& m = *c.multiplier;
        --m.worked[b];
        out.multiplierIndex = removeFrom(m.qsos[b], &qso);
        if (c.newMulti && !m.qsos[b].empty()) {
            // The next QSO of this multiplier on this band becomes the new one. If
            // it already carries the flag, the count still has to go down, or the
            // totals would drift from the log.
            CQso* next = m.qsos[b].front();
            auto nextCounted = counted_.find(next);
            if (nextCounted != counted_.end() && !nextCounted->second.newMulti) {
                next->newMulti1 = 1;
                nextCounted->second.newMulti = true;
                out.flagMovedTo = next;
                flagMoved = true;
            }
        }
    }
    Counted taken = c;
    taken.newMulti = c.newMulti && !flagMoved;
    addStats(taken, -1);
    lastOut_ = out;
}

void Tally::clear()
{
    stats = {};
    counted_.clear();
    lastOut_ = {};
    callsigns.clear();
    multipliers.clear();
}

bool Tally::loadTables(const std::filesystem::path& multiplierFile,
                       const std::filesystem::path& superCheckFile)
{
    if (!counted_.empty())
        return false;
    lastOut_ = {};
    multipliers.clear();
    callsigns.clear();
    multipliers.load(multiplierFile);
    callsigns.loadSuperCheck(superCheckFile);
    return true;
}

namespace {

using Lists = std::array<std::vector<const CQso*>, kBandCount>;

template <class Entry>
void compareEntry(const Entry& e, const std::array<std::int32_t, kBandCount>& counts,
                  const Lists* expected, const std::string& what, std::vector<std::string>& out)
{
    for (int b = 0; b < kBandCount; ++b) {
        const int want = expected ? static_cast<int>((*expected)[b].size()) : 0;
        if (counts[b] != want)
            out.push_back(what + " band " + std::to_string(b) + ": count " +
                          std::to_string(counts[b]) + ", recount " + std::to_string(want));
        std::vector<const CQso*> have(e.qsos[b].begin(), e.qsos[b].end());
        std::vector<const CQso*> should = expected ? (*expected)[b] : std::vector<const CQso*>{};
        std::sort(have.begin(), have.end());
        std::sort(should.begin(), should.end());
        if (have != should)
            out.push_back(what + " band " + std::to_string(b) + ": QSO list differs");
    }
}

} // namespace

std::vector<std::string> Tally::checkConsistency(std::span<const CQso* const> log) const
{
    std::vector<std::string> problems;
    BandStatistics expected;
    std::map<const CallsignEntry*, Lists> stations;
    std::map<const MultiplierEntry*, Lists> multis;
    std::size_t inLog = 0;
    for (const CQso* q : log) {
        if (!isRealBand(q->band))
            continue;
        ++inLog;
        const int b = q->band;
        auto add = [b](BandCounters& c, int v) { addToBand(c, b, v, 1); };
        add(expected.qsos, 1);
        add(expected.cw, q->mode == kModeCw ? 1 : 0);
        add(expected.points, q->points);
        add(expected.multipliers, q->newMulti1 > 0 ? 1 : 0);
        if (!counted_.contains(q))
            problems.push_back("QSO " + q->callsign + " is in the log but not counted");
        const CallsignEntry* station = callsigns.findByBaseCall(q->baseCall());
        if (!station)
            problems.push_back("QSO " + q->callsign + " has no callsign entry");
        else
            stations[station][b].push_back(q);
        if (const MultiplierEntry* m = multipliers.findEntry(q->multi1))
            multis[m][b].push_back(q);
    }
    if (inLog != counted_.size())
        problems.push_back("counted QSOs " + std::to_string(counted_.size()) + ", log holds " +
                           std::to_string(inLog));
    const char* names[] = {"QSO", "CW", "point", "multiplier"};
    const BandCounters* have[] = {&stats.qsos, &stats.cw, &stats.points, &stats.multipliers};
    const BandCounters* want[] = {&expected.qsos, &expected.cw, &expected.points,
                                  &expected.multipliers};
    for (int a = 0; a < 4; ++a)
        for (int s = 0; s < kBandSlots; ++s)
            if ((*have[a])[s] != (*want[a])[s])
                problems.push_back(std::string(names[a]) + " count slot " + std::to_string(s) +
                                   ": " + std::to_string((*have[a])[s]) + ", recount " +
                                   std::to_string((*want[a])[s]));
    for (const CallsignEntry& e : callsigns) {
        auto it = stations.find(&e);
        compareEntry(e, e.count, it == stations.end() ? nullptr : &it->second,
                     "callsign " + e.callsign, problems);
    }
    for (const auto& e : multipliers.entries()) {
        auto it = multis.find(e.get());
        compareEntry(*e, e->worked, it == multis.end() ? nullptr : &it->second,
                     "multiplier " + e->code, problems);
    }
    return problems;
}

} // namespace hanto
