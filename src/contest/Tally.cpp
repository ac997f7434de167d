/*
 * Keeps per-band totals, per-callsign and per-multiplier QSO lists, and each multiplier's
 * new-multiplier flag in step with QSOs as they enter and leave a log. countIn gives each QSO a
 * rising serial and stores what add did in a Counted, so countOut and takeOut can undo it through
 * remove from that record rather than from the QSO's possibly edited fields. putBack reuses the
 * old serial, so an edited QSO returns to its place in the lists. holders_ names the flag's QSO
 * per multiplier and band; add and remove move it by flagsBefore and note each change in
 * flagChanges_. checkConsistency recounts a log from scratch and reports every difference from the
 * running state.
 */
#include "contest/Tally.h"

#include "log/CQso.h"

#include <algorithm>
#include <map>

namespace hanto {
namespace {

// Removes only the first occurrence of q; when q is not in the list, nothing changes.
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
    // Each call updates two slots: the band's own and the kSumSlot total, so the total always
    // moves with the band.
    for (std::int32_t* slot : {&counters[static_cast<std::size_t>(band)], &counters[kSumSlot]}) {
        // The sums are done in uint32_t, where wrapping is defined: adding 1 to INT32_MAX gives
        // INT32_MIN, and subtracting 1 again gives back INT32_MAX.
        auto u = static_cast<std::uint32_t>(*slot);
        auto v = static_cast<std::uint32_t>(value);
        *slot = static_cast<std::int32_t>(sign > 0 ? u + v : u - v);
    }
}

} // namespace

// The multiplier counter moves only when c.newMulti is set, so a Counted's newMulti must always
// say whether that QSO is counted as a multiplier right now; add and remove keep it so when the
// flag moves between QSOs.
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

// Returns 0 for a QSO that is not counted. During add the QSO itself is not yet in counted_, which
// is why insertInOrder and flagsBefore take its serial as an argument instead of looking it up.
std::uint64_t Tally::serialOf(const CQso* qso) const
{
    auto it = counted_.find(qso);
    return it == counted_.end() ? 0 : it->second.serial;
}

void Tally::insertInOrder(std::vector<CQso*>& list, CQso* qso, std::uint64_t serial) const
{
    // A QSO from countIn has the largest serial so far and is appended; only putBack, which reuses
    // an older serial, needs the binary search below. The list must already be in rising serials.
    if (list.empty() || serialOf(list.back()) < serial) {
        list.push_back(qso);
        return;
    }
    // upper_bound puts the QSO after any entry whose serial is not greater than its own.
    auto at = std::upper_bound(list.begin(), list.end(), serial,
                               [this](std::uint64_t s, const CQso* q) { return s < serialOf(q); });
    list.insert(at, qso);
}

// Compares time, then callsign, then TX number, and falls back on the serial, so two QSOs alike in
// all three fields still get a strict order. b's serial comes from counted_, so b should be a
// counted QSO.
bool Tally::flagsBefore(const CQso& a, std::uint64_t serialA, const CQso& b) const
{
    if (a.time != b.time)
        return a.time < b.time;
    if (a.callsign != b.callsign)
        return a.callsign < b.callsign;
    if (a.txNumber != b.txNumber)
        return a.txNumber < b.txNumber;
    return serialA < serialOf(&b);
}

// Only a real change is recorded, so takeFlagChanges reports only QSOs whose flag value changed; a
// QSO whose flag flips twice appears twice.
void Tally::setFlag(CQso& qso, bool flag)
{
    const int value = flag ? 1 : 0;
    if (qso.newMulti1 != value) {
        qso.newMulti1 = value;
        flagChanges_.push_back(&qso);
    }
}

// On first use for a multiplier, its per-band holder array is created and filled with null. The
// result is a reference, so callers set the holder in place; unordered_map keeps element
// references valid across rehashing.
CQso*& Tally::holderOf(const MultiplierEntry* multiplier, int band)
{
    auto [it, added] = holders_.try_emplace(multiplier);
    if (added)
        it->second.fill(nullptr);
    return it->second[static_cast<std::size_t>(band)];
}

Tally::Counted Tally::add(CQso& qso, std::uint64_t serial)
{
    // The band is used as an index without a check; countIn and putBack only call add for real
    // bands.
    const int b = qso.band;
    Counted c;
    c.band = b;
    c.cw = qso.mode == kModeCw;
    c.points = qso.points;
    c.serial = serial;

    // The station is found by base call and, when new, created under the full callsign the QSO has
    // now.
    c.station = callsigns.findByBaseCall(qso.baseCall());
    if (!c.station)
        c.station = &callsigns.insert(qso.callsign);
    c.multiplier = multipliers.findEntry(qso.multi1);

    ++c.station->count[b];
    insertInOrder(c.station->qsos[b], &qso, serial);
    // A text the multiplier table does not know is no multiplier of this
    // contest: its flag is counted as the record brings it.
    c.newMulti = qso.newMulti1 > 0;
    if (c.multiplier) {
        c.newMulti = false;
        MultiplierEntry& m = *c.multiplier;
        ++m.worked[b];
        insertInOrder(m.qsos[b], &qso, serial);
        m.wanted[b] = false;
        CQso*& holder = holderOf(&m, b);
        // Example: the holder logged at 10:00 and this QSO at 09:58. flagsBefore is true, so the
        // old holder loses its flag and one multiplier count directly, and this QSO takes the
        // flag; its own count comes from the caller's addStats.
        if (!holder || flagsBefore(qso, serial, *holder)) {
            if (holder) {
                // The flag moves from the QSO that held it to this earlier one.
                setFlag(*holder, false);
                counted_.at(holder).newMulti = false;
                addToBand(stats.multipliers, b, 1, -1);
            }
            holder = &qso;
            c.newMulti = true;
        }
        // Also clears a flag the record brought from a file or the network when this QSO is not
        // the first in flag order.
        setFlag(qso, c.newMulti);
    }
    return c;
}

void Tally::countIn(CQso& qso)
{
    // QSOs without a real band and QSOs already counted are ignored, which is what makes a second
    // count-in harmless.
    if (!isRealBand(qso.band) || counted_.contains(&qso))
        return;
    // A fresh count-in discards any pending edit entry for this address, so an old token can no
    // longer match it.
    takenOut_.erase(&qso);
    // Pre-increment makes the first serial 1, so 0 never names a counted QSO: takeOut returns it
    // for "not counted" and putBack treats it as "no token".
    Counted c = add(qso, ++nextSerial_);
    addStats(c, +1);
    counted_.emplace(&qso, c);
}

// Works only from the Counted record; the caller has already erased the QSO from counted_, and it
// is taken off the lists before a new holder is searched.
void Tally::remove(CQso& qso, Counted& c)
{
    const int b = c.band;
    --c.station->count[b];
    removeFrom(c.station->qsos[b], &qso);

    if (c.multiplier) {
        MultiplierEntry& m = *c.multiplier;
        --m.worked[b];
        removeFrom(m.qsos[b], &qso);
        CQso*& holder = holderOf(&m, b);
        if (holder == &qso) {
            // The next QSO of this multiplier on this band in flag order
            // takes the flag over.
            holder = nullptr;
            // The lists are in count-in order, not flag order, so the new holder is found by
            // scanning for the least QSO under flagsBefore.
            for (CQso* other : m.qsos[b])
                if (!holder || flagsBefore(*other, serialOf(other), *holder))
                    holder = other;
            if (holder) {
                setFlag(*holder, true);
                counted_.at(holder).newMulti = true;
                // The new holder is already counted, so its multiplier count is added here and its
                // Counted marked to match.
                addToBand(stats.multipliers, b, 1, +1);
            }
        }
    }
    // Done last: c.newMulti is still true when this QSO held the flag, so its multiplier count
    // goes with it.
    addStats(c, -1);
}

void Tally::countOut(CQso& qso)
{
    // A QSO leaving the log also drops any pending edit token for its address.
    takenOut_.erase(&qso);
    auto it = counted_.find(&qso);
    if (it == counted_.end())
        return;
    // The record is copied before the map entry is erased, because remove needs it afterwards.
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
    // The token is the QSO's serial, so it is never 0 for a counted QSO.
    out.token = out.was.serial;
    counted_.erase(it);
    remove(qso, out.was);
    // The entry stays until putBack, countOut or a new countIn for the same address removes it.
    takenOut_[&qso] = out;
    return out.token;
}

void Tally::putBack(CQso& qso, std::uint64_t token)
{
    if (!isRealBand(qso.band) || counted_.contains(&qso))
        return;
    auto pending = takenOut_.find(&qso);
    // Without a matching token the address may now hold another record, so the QSO is counted in
    // as new with a fresh serial.
    if (token == 0 || pending == takenOut_.end() || pending->second.token != token) {
        countIn(qso);
        return;
    }
    // The kept serial puts the QSO back at its old place in every list, while station, multiplier
    // and flag are worked out again from its current fields.
    const std::uint64_t serial = pending->second.was.serial;
    takenOut_.erase(pending);
    Counted c = add(qso, serial);
    addStats(c, +1);
    counted_.emplace(&qso, c);
}

void Tally::clear()
{
    flagChanges_.clear();
    // nextSerial_ is not reset, so serials keep rising after a clear.
    holders_.clear();
    stats = {};
    counted_.clear();
    takenOut_.clear();
    callsigns.clear();
    multipliers.clear();
}

bool Tally::loadTables(const std::filesystem::path& multiplierFile,
                       const std::filesystem::path& superCheckFile)
{
    // Counted and TakenOut records point into both tables, so the tables may be replaced only
    // while nothing is counted, and the pending edit entries are dropped with them.
    if (!counted_.empty())
        return false;
    takenOut_.clear();
    holders_.clear();
    multipliers.clear();
    callsigns.clear();
    multipliers.load(multiplierFile);
    callsigns.loadSuperCheck(superCheckFile);
    return true;
}

namespace {

using Lists = std::array<std::vector<const CQso*>, kBandCount>;

// For one table entry, compares its count and its QSO list with what the recount found on each
// band. A null expected means no QSO of the log maps to this entry, so its count must be 0 and its
// lists empty.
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
        // Both lists are sorted by address, so they are compared as sets regardless of their
        // order.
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
        // The expected totals are rebuilt from each QSO's current fields, including the flag the
        // tally set.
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
    // Each multiplier's flag on a band: on exactly one QSO, the first in flag order.
    for (const auto& [m, lists] : multis)
        for (int b = 0; b < kBandCount; ++b) {
            const auto& list = lists[static_cast<std::size_t>(b)];
            if (list.empty())
                continue;
            // The first QSO in flag order is found by scanning; a QSO not counted gets serial 0
            // from serialOf.
            const CQso* first = list.front();
            std::size_t flagged = 0;
            for (const CQso* q : list) {
                flagged += q->newMulti1 > 0 ? 1 : 0;
                if (flagsBefore(*q, serialOf(q), *first))
                    first = q;
            }
            // Exactly one flagged QSO is required; only when there is one does it check that it is
            // the first.
            if (flagged != 1)
                problems.push_back("multiplier " + m->code + " band " + std::to_string(b) + ": " +
                                   std::to_string(flagged) + " QSOs carry the new-multiplier flag");
            else if (first->newMulti1 == 0)
                problems.push_back("multiplier " + m->code + " band " + std::to_string(b) +
                                   ": the flag is not on the first QSO (" + first->callsign + ")");
        }
    // Equal sizes together with the per-QSO check above mean every counted QSO is in the log.
    if (inLog != counted_.size())
        problems.push_back("counted QSOs " + std::to_string(counted_.size()) + ", log holds " +
                           std::to_string(inLog));
    auto serial = [this](const CQso* q) { return serialOf(q); };
    const char* names[] = {"QSO", "CW", "point", "multiplier"};
    const BandCounters* have[] = {&stats.qsos, &stats.cw, &stats.points, &stats.multipliers};
    const BandCounters* want[] = {&expected.qsos, &expected.cw, &expected.points,
                                  &expected.multipliers};
    // All kBandSlots slots are compared, the sum slot included.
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
