#include "contest/Tally.h"

#include "log/CQso.h"

#include <algorithm>
#include <map>

namespace hanto {
namespace {

void removeFrom(std::vector<CQso*>& list, const CQso* q)
{
    auto it = std::find(list.begin(), list.end(), q);
    if (it != list.end())
        list.erase(it);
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

std::uint64_t Tally::serialOf(const CQso* qso) const
{
    auto it = counted_.find(qso);
    return it == counted_.end() ? 0 : it->second.serial;
}

void Tally::insertInOrder(std::vector<CQso*>& list, CQso* qso, std::uint64_t serial) const
{
    if (list.empty() || serialOf(list.back()) < serial) {
        list.push_back(qso);
        return;
    }
    auto at = std::upper_bound(list.begin(), list.end(), serial,
                               [this](std::uint64_t s, const CQso* q) { return s < serialOf(q); });
    list.insert(at, qso);
}

Tally::Counted Tally::add(CQso& qso, std::uint64_t serial)
{
    const int b = qso.band;
    Counted c;
    c.band = b;
    c.cw = qso.mode == kModeCw;
    c.points = qso.points;
    c.newMulti = qso.newMulti1 > 0;
    c.serial = serial;

    c.station = callsigns.findByBaseCall(qso.baseCall());
    if (!c.station)
        c.station = &callsigns.insert(qso.callsign);
    c.multiplier = multipliers.findEntry(qso.multi1);

    ++c.station->count[b];
    insertInOrder(c.station->qsos[b], &qso, serial);
    if (c.multiplier) {
        MultiplierEntry& m = *c.multiplier;
        ++m.worked[b];
        insertInOrder(m.qsos[b], &qso, serial);
        m.wanted[b] = false;
    }
    return c;
}

void Tally::countIn(CQso& qso)
{
    if (!isRealBand(qso.band) || counted_.contains(&qso))
        return;
    takenOut_.erase(&qso);
    Counted c = add(qso, ++nextSerial_);
    addStats(c, +1);
    counted_.emplace(&qso, c);
}

CQso* Tally::remove(CQso& qso, Counted& c)
{
    const int b = c.band;
    --c.station->count[b];
    removeFrom(c.station->qsos[b], &qso);

    CQso* flagMovedTo = nullptr;
    if (c.multiplier) {
        MultiplierEntry& m = *c.multiplier;
        --m.worked[b];
        removeFrom(m.qsos[b], &qso);
        if (c.newMulti && !m.qsos[b].empty()) {
            // The next QSO of this multiplier on this band becomes the new one. If
            // it already carries the flag, the count still has to go down, or the
            // totals would drift from the log.
            CQso* next = m.qsos[b].front();
            auto nextCounted = counted_.find(next);
            if (nextCounted != counted_.end() && !nextCounted->second.newMulti) {
                next->newMulti1 = 1;
                nextCounted->second.newMulti = true;
                flagMovedTo = next;
            }
        }
    }
    Counted taken = c;
    taken.newMulti = c.newMulti && !flagMovedTo;
    addStats(taken, -1);
    return flagMovedTo;
}

void Tally::countOut(CQso& qso)
{
    takenOut_.erase(&qso);
    auto it = counted_.find(&qso);
    if (it == counted_.end())
        return;
    Counted c = it->second;
    counted_.erase(it);
    remove(qso, c);
}

std::uint64_t Tally::takeOut(CQso& qso)
{
    auto it = counted_.find(&qso);
    if (it == counted_.end())
        return 0;
    TakenOut out;
    out.was = it->second;
    out.token = out.was.serial;
    counted_.erase(it);
    out.flagMovedTo = remove(qso, out.was);
    out.flagMovedSerial = serialOf(out.flagMovedTo);
    takenOut_[&qso] = out;
    return out.token;
}

void Tally::restoreFlag(const TakenOut& out, Counted& c)
{
    // Back in its place as the first of its multiplier: the flag that moved to
    // the next QSO comes back, unless that QSO has gone or changed meanwhile.
    if (!c.newMulti || !out.flagMovedTo)
        return;
    auto moved = counted_.find(out.flagMovedTo);
    if (moved == counted_.end() || moved->second.serial != out.flagMovedSerial ||
        !moved->second.newMulti || moved->second.band != c.band)
        return;
    out.flagMovedTo->newMulti1 = 0;
    moved->second.newMulti = false;
    addToBand(stats.multipliers, c.band, 1, -1);
}

void Tally::recomputeFlag(CQso& qso, Counted& c)
{
    // The first QSO of a multiplier on a band carries the flag; a QSO that
    // moved there carries it only when it comes first, and takes it over then.
    const bool first = c.multiplier && c.multiplier->qsos[c.band].front() == &qso;
    if (first && c.multiplier->qsos[c.band].size() > 1) {
        CQso* second = c.multiplier->qsos[c.band][1];
        auto it = counted_.find(second);
        if (it != counted_.end() && it->second.newMulti) {
            second->newMulti1 = 0;
            it->second.newMulti = false;
            addToBand(stats.multipliers, c.band, 1, -1);
        }
    }
    qso.newMulti1 = first ? 1 : 0;
    c.newMulti = first;
}

void Tally::putBack(CQso& qso, std::uint64_t token)
{
    if (!isRealBand(qso.band) || counted_.contains(&qso))
        return;
    auto pending = takenOut_.find(&qso);
    if (token == 0 || pending == takenOut_.end() || pending->second.token != token) {
        countIn(qso);
        return;
    }
    const TakenOut out = pending->second;
    takenOut_.erase(pending);
    Counted c = add(qso, out.was.serial);
    const bool samePlace = c.band == out.was.band && c.multiplier == out.was.multiplier;
    if (samePlace)
        restoreFlag(out, c);
    else
        recomputeFlag(qso, c);
    addStats(c, +1);
    counted_.emplace(&qso, c);
}

void Tally::clear()
{
    stats = {};
    counted_.clear();
    takenOut_.clear();
    callsigns.clear();
    multipliers.clear();
}

bool Tally::loadTables(const std::filesystem::path& multiplierFile,
                       const std::filesystem::path& superCheckFile)
{
    if (!counted_.empty())
        return false;
    takenOut_.clear();
    multipliers.clear();
    callsigns.clear();
    multipliers.load(multiplierFile);
    callsigns.loadSuperCheck(superCheckFile);
    return true;
}

namespace {

using Lists = std::array<std::vector<const CQso*>, kBandCount>;

template <class Entry, class SerialOf>
void compareEntry(const Entry& e, const std::array<std::int32_t, kBandCount>& counts,
                  const Lists* expected, const std::string& what, const SerialOf& serialOf,
                  std::vector<std::string>& out)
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
        // The first of a list is the one the dupe text and the flags name: the
        // lists keep the order in which their QSOs were counted in.
        for (std::size_t i = 1; i < e.qsos[b].size(); ++i)
            if (serialOf(e.qsos[b][i - 1]) >= serialOf(e.qsos[b][i])) {
                out.push_back(what + " band " + std::to_string(b) + ": QSO list out of order");
                break;
            }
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
    auto serial = [this](const CQso* q) { return serialOf(q); };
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
                     "callsign " + e.callsign, serial, problems);
    }
    for (const auto& e : multipliers.entries()) {
        auto it = multis.find(e.get());
        compareEntry(*e, e->worked, it == multis.end() ? nullptr : &it->second,
                     "multiplier " + e->code, serial, problems);
    }
    return problems;
}

} // namespace hanto
