/*
 * Keeps a contest's rate figures current one QSO at a time. add and remove are the only calls that
 * change the figures; each updates the QSO map, the sorted time multiset, the per-hour and
 * per-operator counts through count, and the multiplier holders through addMultiplier and
 * removeMultiplier, which move each gain through creditGain. The best 60-minute stretch is cached
 * in best_: add rescans only the windows that hold the new time, and remove rescans every time
 * only when the removed QSO lay inside the cached stretch. The query methods read these structures
 * without changing them.
 */
#include "contest/RateModel.h"

#include "log/CQso.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <numeric>

namespace hanto {

namespace {

int sum(const RateModel::BandCounts& counts)
{
    // Adds up every band's count; an all-zero array gives 0.
    return std::accumulate(counts.begin(), counts.end(), 0);
}

// Floor division, so times before 1970 would still fall into their own hour.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Division truncates toward zero, so one is taken off when there is a remainder and the signs
    // differ: -1 / 3600 truncates to 0, the remainder -1 is nonzero and the signs differ, giving
    // -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

RateQso RateQso::of(const CQso& qso)
{
    // Only multi1 becomes the multiplier, and cw is true only for the mode kModeCw.
    return RateQso{qso.time, qso.band, qso.mode == kModeCw, qso.operatorName, qso.multi1};
}

int RateModel::Hour::totalQsos() const { return sum(qsos); }
int RateModel::Hour::totalCw() const { return sum(cw); }
int RateModel::Hour::totalMultipliers() const { return sum(multipliers); }

std::int64_t RateModel::hourOf(std::int64_t time)
{
    // For example, every time from 7200 to 10799 gives hour number 2.
    return floorDiv(time, kHour);
}

void RateModel::add(Id id, const RateQso& qso)
{
    // Removing first makes a repeated id replace the earlier entry, and it lets a changed QSO that
    // no longer counts simply leave.
    remove(id);
    if (!qso.counts())
        return;
    qsos_.emplace(id, qso);
    times_.insert(qso.time);
    count(qso, +1);
    addMultiplier(id, qso);
    // Only the windows that hold the new time grew.
    const Stretch around = bestStarting(qso.time - kHour + 1, qso.time);
    // better replaces only on more QSOs or an earlier start at a tie, so the cached best stays the
    // earliest of the best windows.
    if (better(around, best_))
        best_ = around;
}

void RateModel::remove(Id id)
{
    const auto it = qsos_.find(id);
    if (it == qsos_.end())
        return;
    // Copied because the QSO is still used after its map entry is erased.
    const RateQso qso = it->second;
    // This runs while the QSO is still in qsos_, because creditGain finds the gainer's operator
    // through qsos_.at; for the same reason add puts the QSO in qsos_ before addMultiplier.
    removeMultiplier(id, qso);
    count(qso, -1);
    qsos_.erase(it);
    // Erasing through find removes one entry; erasing by value would drop every QSO logged in the
    // same second.
    times_.erase(times_.find(qso.time));
    // Windows outside the best one only shrank; the best is looked for again
    // only when it lost a QSO.
    if (qso.time >= best_.start && qso.time <= best_.last)
        best_ = bestStarting(std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max());
}

void RateModel::clear()
{
    qsos_.clear();
    times_.clear();
    hours_.clear();
    operators_.clear();
    multiplierQsos_.clear();
    gainedBy_.clear();
    best_ = {};
}

void RateModel::count(const RateQso& q, int sign)
{
    // sign is +1 to count a QSO in and -1 to count it out.
    const std::int64_t number = hourOf(q.time);
    Hour& hour = hours_[number];
    hour.start = number * kHour;
    hour.qsos[q.band] += sign;
    if (q.cw)
        hour.cw[q.band] += sign;
    // An hour left with no QSOs is dropped, so hours_ holds only hours that have QSOs, which
    // hours(false) relies on.
    if (hour.totalQsos() == 0)
        hours_.erase(number);

    OperatorFigures& op = operators_[q.operatorName];
    op.name = q.operatorName;
    op.qsos += sign;
    op.bandQsos[q.band] += sign;
    if (q.cw) {
        op.cw += sign;
        op.bandCw[q.band] += sign;
    }
    // An operator's entry is created on first use and dropped when its last QSO leaves.
    if (op.qsos == 0)
        operators_.erase(q.operatorName);
}

void RateModel::addMultiplier(Id id, const RateQso& q)
{
    // A QSO with no multiplier takes no part in gains.
    if (q.multiplier.empty())
        return;
    const MultiplierKey key{q.band, q.multiplier};
    auto& holders = multiplierQsos_[key];
    const TimeKey mine{q.time, id};
    // Holders sort by time, then id, so the first holder is the gainer; a later QSO only joins the
    // set.
    if (!holders.empty() && *holders.begin() < mine) {
        holders.insert(mine);
        return;
    }
    // The new QSO is now the earliest. With a gainer at (100, 7) and a new QSO at (50, 9), the
    // credit moves from id 7 to id 9.
    if (!holders.empty())
        creditGain(key, *holders.begin(), -1);
    holders.insert(mine);
    creditGain(key, mine, +1);
}

void RateModel::removeMultiplier(Id id, const RateQso& q)
{
    if (q.multiplier.empty())
        return;
    const MultiplierKey key{q.band, q.multiplier};
    const auto found = multiplierQsos_.find(key);
    if (found == multiplierQsos_.end())
        return;
    auto& holders = found->second;
    const TimeKey mine{q.time, id};
    // This is checked before the erase, while the first holder can still be compared.
    const bool wasGainer = !holders.empty() && *holders.begin() == mine;
    holders.erase(mine);
    // A QSO that held no gain leaves the counts as they were.
    if (!wasGainer)
        return;
    creditGain(key, mine, -1);
    // When the last holder leaves, the key goes away; otherwise the next earliest holder takes the
    // gain.
    if (holders.empty())
        multiplierQsos_.erase(found);
    else
        creditGain(key, *holders.begin(), +1);
}

void RateModel::creditGain(const MultiplierKey& key, const TimeKey& holder, int sign)
{
    // The gaining QSO is always counted, so its hour and operator exist.
    hours_[hourOf(holder.first)].multipliers[key.first] += sign;
    operators_[qsos_.at(holder.second).operatorName].multipliers += sign;
    // gainedBy_ keeps one gainer per band and multiplier, so its size is the number of multipliers
    // gained.
    if (sign > 0)
        gainedBy_[key] = holder;
    else
        gainedBy_.erase(key);
}

bool RateModel::better(const Stretch& a, const Stretch& b)
{
    // The a.qsos > 0 test keeps an empty stretch from replacing another through an earlier start.
    return a.qsos > b.qsos || (a.qsos == b.qsos && a.qsos > 0 && a.start < b.start);
}

RateModel::Stretch RateModel::bestStarting(std::int64_t from, std::int64_t to) const
{
    Stretch best;
    // it walks the window starts, and end runs one past the last time in the current window.
    auto it = times_.lower_bound(from);
    auto end = it;
    int inWindow = 0;   // QSOs in [it, end)
    while (it != times_.end() && *it <= to) {
        const std::int64_t start = *it;
        // This extends the window over every time before start + 3600. For times 0, 0, 3599 and
        // 3600, the window at 0 holds 3 QSOs and ends at 3599.
        while (end != times_.end() && *end < start + kHour) {
            ++end;
            ++inWindow;
        }
        // end is past at least *it, because *it < start + kHour, so std::prev(end) is a real time.
        const Stretch here{inWindow, start, *std::prev(end)};
        if (better(here, best))
            best = here;
        // A window starts at a second, so every QSO of this second is passed.
        while (it != times_.end() && *it == start) {
            ++it;
            // Each passed QSO leaves the window's count, which keeps inWindow equal to the QSOs in
            // [it, end).
            --inWindow;
        }
    }
    return best;
}

int RateModel::qsosWithin(std::int64_t now, std::int64_t seconds) const
{
    // upper_bound leaves out now - seconds itself: for now 600 and seconds 600, the times 1 to 600
    // count.
    return static_cast<int>(
        std::distance(times_.upper_bound(now - seconds), times_.upper_bound(now)));
}

int RateModel::ratePerHour(std::int64_t now, int minutes) const
{
    if (minutes <= 0)
        return 0;
    // The count is scaled to an hour and rounded down: 7 QSOs in 10 minutes give 7 * 60 / 10 = 42.
    return qsosWithin(now, std::int64_t{minutes} * 60) * 60 / minutes;
}

RateModel::Stretch RateModel::bestStretch() const
{
    return best_;
}

RateModel::HourFigures RateModel::hourAt(std::int64_t time) const
{
    const auto it = hours_.find(hourOf(time));
    // An hour with no QSOs gives zero figures.
    if (it == hours_.end())
        return {};
    return {it->second.totalQsos(), it->second.totalMultipliers()};
}

std::vector<RateModel::HourRow> RateModel::hours(bool includeEmptyHours) const
{
    std::vector<HourRow> rows;
    if (hours_.empty())
        return rows;
    int qsos = 0;
    int multipliers = 0;
    // The running totals build up in the order the rows are pushed, so rows must go in ascending
    // hour order.
    auto push = [&](const Hour& hour) {
        HourRow row;
        // Copies the Hour part of the row; the cumulative fields are set next.
        static_cast<Hour&>(row) = hour;
        qsos += hour.totalQsos();
        multipliers += hour.totalMultipliers();
        row.cumulativeQsos = qsos;
        row.cumulativeMultipliers = multipliers;
        rows.push_back(row);
    };
    if (!includeEmptyHours) {
        for (const auto& [number, hour] : hours_)
            push(hour);
        return rows;
    }
    const std::int64_t first = hours_.begin()->first;
    const std::int64_t last = hours_.rbegin()->first;
    rows.reserve(static_cast<std::size_t>(last - first + 1));
    auto next = hours_.begin();
    for (std::int64_t number = first; number <= last; ++number) {
        if (next != hours_.end() && next->first == number) {
            push(next->second);
            ++next;
        } else {
            // A gap hour carries the running totals unchanged. Hours 10 and 13 give rows 10, 11,
            // 12 and 13.
            Hour empty;
            empty.start = number * kHour;
            push(empty);
        }
    }
    return rows;
}

RateModel::BandCounts RateModel::bandQsos() const
{
    BandCounts counts{};
    for (const auto& [number, hour] : hours_)
        for (int b = 0; b < kBandCount; ++b)
            counts[b] += hour.qsos[b];
    return counts;
}

RateModel::BandCounts RateModel::bandCw() const
{
    BandCounts counts{};
    for (const auto& [number, hour] : hours_)
        for (int b = 0; b < kBandCount; ++b)
            counts[b] += hour.cw[b];
    return counts;
}

RateModel::BandCounts RateModel::bandMultipliers() const
{
    BandCounts counts{};
    // Each gained key counts once for its band.
    for (const auto& [key, holder] : gainedBy_)
        ++counts[key.first];
    return counts;
}

std::vector<RateModel::OperatorFigures> RateModel::operators() const
{
    std::vector<OperatorFigures> rows;
    rows.reserve(operators_.size());
    for (const auto& [name, figures] : operators_)
        rows.push_back(figures);
    return rows;
}

std::vector<RateModel::GainedMultiplier> RateModel::gained() const
{
    std::vector<GainedMultiplier> list;
    list.reserve(gainedBy_.size());
    for (const auto& [key, holder] : gainedBy_)
        list.push_back({key.second, key.first, holder.first, holder.second});
    // gainedBy_ is ordered by band and multiplier, so the list is sorted by time, then id.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return std::pair(a.time, a.qso) < std::pair(b.time, b.qso);
    });
    return list;
}

std::int64_t RateModel::firstTime() const
{
    // Gives -1 with no QSOs; counted QSOs have times of 0 or more, because counts() requires it.
    return times_.empty() ? -1 : *times_.begin();
}

std::int64_t RateModel::lastTime() const
{
    return times_.empty() ? -1 : *times_.rbegin();
}

} // namespace hanto
