/*
 * Connects the log's records to a RateModel and turns the model into display texts and chart data.
 * Each record's address gets a numeric id from ids_ the first time it is seen; added, changed and
 * removed pass it on to the model, and every change bumps revision_ through touched. refresh works
 * out the top figures and texts for a given log time and bumps the revision only when they or the
 * clock hour changed, keeping that time in now_ for chart. contestRows, periodText, operatorRows
 * and chart read the model on demand.
 */
#include "contest/RateWindow.h"

#include "log/CQso.h"
#include "platform/JapanTime.h"
#include "text/Cp932.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace hanto {
namespace {

std::tm calendar(std::int64_t stored)
{
    const auto t = static_cast<std::time_t>(stored);
    std::tm tm{};
    // gmtime_r reads the stored time as UTC, so no local zone shift is applied to it.
    gmtime_r(&t, &tm);
    return tm;
}

std::string format(const char* pattern, auto... values)
{
    char buf[96];
    // Output longer than the 95 characters that fit is truncated by snprintf.
    std::snprintf(buf, sizeof buf, pattern, values...);
    return buf;
}

std::int64_t hourStart(std::int64_t time)
{
    const std::int64_t h = RateModel::kHour;
    // Floors to the hour: 7265 gives 7200, and -1 gives -1 - 3599 = -3600.
    return time >= 0 ? time - time % h : time - (((time % h) + h) % h);
}

} // namespace

std::string rateTimeText(std::int64_t stored)
{
    const std::tm tm = calendar(stored);
    return format("%02d/%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
}

std::string pictureNameBeside(const std::string& logFileName, std::string_view suffix)
{
    if (logFileName.empty()) {
        std::string_view bare = suffix;
        // Leading underscores are dropped, so the suffix "_rate" gives "rate.png".
        while (!bare.empty() && bare.front() == '_')
            bare.remove_prefix(1);
        return std::string(bare) + ".png";
    }
    std::filesystem::path path(logFileName);
    // Removes the extension, so the suffix and ".png" replace it.
    path.replace_extension();
    path += std::string(suffix) + ".png";
    return path.string();
}

std::int64_t RateWindow::logTime(std::int64_t utcNow, bool utc)
{
    return utc ? utcNow : japanTime(utcNow);
}

RateModel::Id RateWindow::idOf(const CQso& qso)
{
    // try_emplace stores nextId_ only for an address not yet seen, and the counter moves on only
    // then, so the ids it hands out stay distinct.
    auto [it, inserted] = ids_.try_emplace(&qso, nextId_);
    if (inserted)
        ++nextId_;
    return it->second;
}

void RateWindow::added(const CQso& qso)
{
    // A record that is already known is the same QSO coming back (counted in
    // again after an edit): it keeps its key and so its place among equal times.
    model_.add(idOf(qso), RateQso::of(qso));
    touched();
}

void RateWindow::removed(const CQso& qso)
{
    const auto it = ids_.find(&qso);
    // An unknown record changes nothing, not even the revision.
    if (it == ids_.end())
        return;
    model_.remove(it->second);
    // Dropping the address lets a later record at the same memory get a fresh id.
    ids_.erase(it);
    touched();
}

void RateWindow::changed(const CQso& qso)
{
    // A record changed before it was added gets a new id here and is added.
    model_.change(idOf(qso), RateQso::of(qso));
    touched();
}

void RateWindow::clear()
{
    model_.clear();
    ids_.clear();
    touched();
}

void RateWindow::setUtc(bool utc)
{
    // Setting the same zone does not bump the revision.
    if (utc == model_.utc())
        return;
    model_.setUtc(utc);
    touched();
}

void RateWindow::refresh(std::int64_t now)
{
    Figures f;
    f.rateTenMinutes = model_.ratePerHour(now, 10);
    f.rateSixtyMinutes = model_.ratePerHour(now, 60);
    f.best = model_.bestStretch();
    f.hourStart = hourStart(now);
    f.currentHour = model_.currentHour(now);
    f.qsos = static_cast<int>(model_.size());
    f.multipliers = model_.totalMultipliers();

    std::vector<std::string> rows;
    rows.reserve(5);
    rows.push_back(format("10分レート\t%d 局/時", f.rateTenMinutes));
    rows.push_back(format("60分レート\t%d 局/時", f.rateSixtyMinutes));
    // With no QSOs the row shows "-". substr(6) drops the "MM/DD " part of the end time and leaves
    // "hh:mm".
    if (f.best.qsos > 0)
        rows.push_back(format("最高の60分\t%d 局  %s〜%s", f.best.qsos,
                              rateTimeText(f.best.start).c_str(),
                              rateTimeText(f.best.last).substr(6).c_str()));
    else
        rows.push_back("最高の60分\t-");
    rows.push_back(format("%d時台 (%s)\t%d 局  %d マルチ", calendar(now).tm_hour,
                          model_.zoneLabel(), f.currentHour.qsos, f.currentHour.multipliers));
    rows.push_back(format("合計\t%d 局  %d マルチ", f.qsos, f.multipliers));

    // The chart follows the hour only while it runs on to the current hour.
    const bool hourMoved = hourStart(now) != hourStart(now_);
    now_ = now;
    // The revision moves only when a figure, a text or the clock hour changed. The first call
    // compares against the initial now_ of -1.
    if (f != figures_ || rows != rows_ || hourMoved) {
        figures_ = f;
        rows_ = std::move(rows);
        touched();
    }
}

std::vector<std::string> RateWindow::contestRows() const
{
    std::vector<std::string> rows;
    const RateModel::Stretch best = model_.bestStretch();
    if (best.qsos > 0)
        rows.push_back(format("最高の60分\t%d 局  %s〜%s", best.qsos, rateTimeText(best.start).c_str(),
                              rateTimeText(best.last).substr(6).c_str()));
    // Counts only the hours with QSOs; the average rounds down, so 250 QSOs over 4 hours give 62.
    const int onAir = static_cast<int>(model_.hours(false).size());
    const int qsos = static_cast<int>(model_.size());
    if (onAir > 0)
        rows.push_back(format("運用時間\t%d 時間  平均 %d 局/時", onAir, qsos / onAir));
    rows.push_back(format("合計\t%d 局  %d マルチ", qsos, model_.totalMultipliers()));
    return rows;
}

std::string RateWindow::periodText() const
{
    if (model_.empty())
        return {};
    const std::tm first = calendar(model_.firstTime());
    const std::tm last = calendar(model_.lastTime());
    return format("%04d/%02d/%02d %02d:%02d 〜 %02d/%02d %02d:%02d %s", first.tm_year + 1900,
                  first.tm_mon + 1, first.tm_mday, first.tm_hour, first.tm_min, last.tm_mon + 1,
                  last.tm_mday, last.tm_hour, last.tm_min, model_.zoneLabel());
}

std::vector<std::string> RateWindow::operatorRows() const
{
    std::vector<std::string> rows;
    const auto ops = model_.operators();
    // A single operator or none gives no rows.
    if (ops.size() < 2)
        return rows;
    for (const auto& op : ops)
        rows.push_back(format("%s\t%d\t%d", op.name.empty() ? "(なし)" : text::fromCp932(op.name).c_str(),
                              op.qsos, op.multipliers));
    return rows;
}

RateChart RateWindow::chart() const
{
    RateChart chart;
    chart.utc = model_.utc();
    if (model_.empty())
        return chart;
    const std::int64_t first = model_.firstTime();
    const std::int64_t last = model_.lastTime();
    // Over 31 days between the first and last QSO, only hours with QSOs are drawn.
    const bool longLog = last - first > kLongestChartSpan;
    chart.hours = model_.hours(!longLog);
    // A quiet stretch of a contest still on: the hours up to now are shown empty.
    if (!longLog && now_ > last && now_ - last <= kContestGap) {
        // Copied because push_back may reallocate the vector; the model is not empty, so back()
        // exists.
        const RateModel::HourRow tail = chart.hours.back();
        // With the last QSO at 10:20 and now at 13:05, empty rows for 11:00, 12:00 and 13:00 are
        // added.
        for (std::int64_t start = tail.start + RateModel::kHour; start <= now_;
             start += RateModel::kHour) {
            RateModel::HourRow empty;
            empty.start = start;
            empty.cumulativeQsos = tail.cumulativeQsos;
            empty.cumulativeMultipliers = tail.cumulativeMultipliers;
            chart.hours.push_back(empty);
        }
    }
    const RateModel::BandCounts bands = model_.bandQsos();
    for (int b = 0; b < kBandCount; ++b)
        if (bands[static_cast<std::size_t>(b)] > 0)
            chart.bands.push_back(b);
    for (const auto& hour : chart.hours)
        chart.maxHourQsos = std::max(chart.maxHourQsos, hour.totalQsos());
    chart.totalQsos = static_cast<int>(model_.size());
    chart.totalMultipliers = model_.totalMultipliers();
    // Operators are given only when there are two or more.
    if (auto ops = model_.operators(); ops.size() >= 2)
        chart.operators = std::move(ops);
    return chart;
}

} // namespace hanto
