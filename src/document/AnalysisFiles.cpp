/*
 * Builds the text of the eight analysis files from an AnalysisLog. AnalysisReport's constructor
 * sorts the QSOs by time, feeds them into a RateModel, collects per-band totals and the bands that
 * have QSOs, and fixes the hour rows once. bytes then picks one builder, puts the shared title in
 * front and converts the line ends to CR LF. Every builder lays out fixed-width columns with
 * column, countCell and headCell and closes lines with endLine. writeAnalysisFiles builds a single
 * report and writes each requested file atomically, stopping at the first failure.
 */
#include "document/AnalysisFiles.h"

#include "formats/TextOutput.h"
#include "io/FileIo.h"
#include "text/Cp932.h"

#include <algorithm>
#include <ctime>
#include <map>

namespace hanto {

using formats::appendf;

namespace {

// Indexed by the AnalysisFile value, so this order must follow the enum's, as kDescriptions does
// too.
constexpr std::array<std::string_view, kAnalysisFileCount> kExtensions = {
    "ZAF", "ZAA", "ZAG", "ZAM", "ZAQ", "ZAD", "ZCN", "ZOP"};

// What each file holds, under its title line.
constexpr std::array<const char*, kAnalysisFileCount> kDescriptions = {
    "結果表、時間・バンドごとの交信局数、マルチ獲得状況",
    "バンド別、時間・JAエリアごとの交信局数",
    "バンド別、時間ごとの交信局数の簡易グラフ",
    "バンド別、時間ごとの取得マルチプライヤー",
    "バンド・時間ごとの横形タイムチャート",
    "バンド別の獲得マルチ、マルチマップ",
    "大陸・バンドごとの交信局数",
    "オペレータごとの交信局数、取得マルチ",
};

// Widths of the columns, in bytes (a CP932 double-byte character is as wide
// as two single-byte ones on a fixed-pitch screen and printer).
constexpr int kTimeWidth = 10;   // "11/02 21" and blanks
// Right-aligned width of every count; countCell and headCell both use it so heads and numbers line
// up.
constexpr int kCountWidth = 7;
constexpr int kCwWidth = 5;      // "(%3d)"
// Width of one hour cell in the time chart.
constexpr int kChartCell = 4;
// The most stars a graph line gets for the busiest hour of a band.
constexpr int kGraphStars = 50;
// Multiplier codes per line of the multiplier map.
constexpr int kMapColumns = 8;
// A log that spans more than a month is no single contest (a year of daily
// operating, or a stray date); its empty hours would fill the files with
// thousands of zero rows.
constexpr std::int64_t kLongestSpanWithEmptyHours = 31 * 24 * RateModel::kHour;

// The files are written as CP932, so every Japanese text is converted from its UTF-8 literal
// first.
std::string jp(const char* utf8)
{
    return text::toCp932(utf8);
}

std::tm calendar(std::int64_t stored)
{
    const std::time_t t = static_cast<std::time_t>(stored);
    std::tm tm{};
    // gmtime_r breaks the stored seconds down without the machine's local zone, so labels show the
    // stored time as is.
    gmtime_r(&t, &tm);
    return tm;
}

std::string dateTimeText(std::int64_t stored)
{
    const std::tm tm = calendar(stored);
    return formats::cformat("%04d/%02d/%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                            tm.tm_mday, tm.tm_hour, tm.tm_min);
}

std::string hourLabel(std::int64_t stored)
{
    const std::tm tm = calendar(stored);
    return formats::cformat("%02d/%02d %02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour);
}

std::string minuteLabel(std::int64_t stored)
{
    const std::tm tm = calendar(stored);
    return formats::cformat("%02d/%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                            tm.tm_min);
}

std::string bandLabel(int band)
{
    // The last band index is labelled with "Hz]", every other band with "MHz]".
    return "[" + bandText(band) + (band == kBandCount - 1 ? "Hz]" : "MHz]");
}

// A text in a column of `width` bytes, left or right aligned; a longer text
// keeps its length.
void column(std::string& out, std::string_view text, int width, bool right = false)
{
    // The padding is clamped at zero: "Total" in a width of 10 gets 5 blanks, and a 12-byte text
    // gets none.
    const int pad = std::max(0, width - static_cast<int>(text.size()));
    if (right)
        out.append(static_cast<std::size_t>(pad), ' ');
    out.append(text);
    if (!right)
        out.append(static_cast<std::size_t>(pad), ' ');
}

// A count, with the CW QSOs among it in parentheses when asked for.
void countCell(std::string& out, int count, int cw, bool withCw)
{
    // Example: 123 QSOs with 45 on CW gives "    123( 45)", 7 bytes plus the 5-byte CW part.
    appendf(out, "%*d", kCountWidth, count);
    if (withCw)
        appendf(out, "(%3d)", cw);
}

void headCell(std::string& out, std::string_view label, bool withCw)
{
    column(out, label, kCountWidth, true);
    // Blanks as wide as the "(%3d)" part keep a head over its count when the CW column is shown.
    if (withCw)
        out.append(kCwWidth, ' ');
}

void endLine(std::string& out)
{
    // Trailing blanks from left-aligned padding are dropped before the newline; a previous '\n'
    // stops the stripping, so earlier lines are untouched.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    out += '\n';
}

void blankLine(std::string& out)
{
    out += '\n';
}

} // namespace

std::string_view analysisExtension(AnalysisFile file)
{
    return kExtensions[static_cast<std::size_t>(file)];
}

AnalysisOptions AnalysisOptions::fromChoices(const std::array<bool, 12>& choices)
{
    // The four options follow the eight file choices, in dialog order, and fill AnalysisOptions in
    // its member order.
    return AnalysisOptions{choices[8], choices[9], choices[10], choices[11]};
}

char japanCallArea(std::string_view callsign)
{
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Anything shorter than three characters has no area: 0.
    if (callsign.size() < 3)
        return 0;
    const char a = callsign[0];
    const char b = callsign[1];
    const bool japan = (a == 'J' && b >= 'A' && b <= 'S') ||
                       ((a == '7' || a == '8') && b >= 'J' && b <= 'N');
    if (!japan)
        return 0;
    // A portable suffix of one digit at the very end wins: "JA1ABC/3" gives '3'.
    const auto slash = callsign.rfind('/');
    if (slash != std::string_view::npos && callsign.size() == slash + 2 &&
        isDigit(callsign[slash + 1]))
        return callsign[slash + 1];
    const std::string_view base = baseCallOf(callsign);
    // Otherwise the first digit from the third character of the base call: "JA1ABC" gives '1'; no
    // digit gives 0.
    const auto digit = std::find_if(base.begin() + 2, base.end(), isDigit);
    return digit == base.end() ? 0 : *digit;
}

AnalysisReport::AnalysisReport(const AnalysisLog& log, const AnalysisOptions& options)
    : log_(log), options_(options), sorted_(log.qsos), model_(log.utc)
{
    // stable_sort keeps the log's order among equal times. The index i passed to the model is a
    // position in sorted_, which multiplierMap uses later to find a gained multiplier's QSO.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const CQso* a, const CQso* b) { return a->time < b->time; });
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        const CQso& q = *sorted_[i];
        model_.add(i, RateQso::of(q));
        if (!isRealBand(q.band) || q.time < 0)
            continue;
        // Points count only for real bands and non-negative times, and negative points count as 0.
        bands_[q.band].points += std::max(q.points, 0);
    }
    // QSOs, CW and multipliers per band come from the model; only points come from the loop above.
    const auto qsos = model_.bandQsos();
    const auto cw = model_.bandCw();
    const auto multipliers = model_.bandMultipliers();
    for (int b = 0; b < kBandCount; ++b) {
        bands_[b].qsos = qsos[b];
        bands_[b].cw = cw[b];
        bands_[b].multipliers = multipliers[b];
        if (qsos[b] > 0)
            activeBands_.push_back(b);
    }
    // Over a span longer than kLongestSpanWithEmptyHours (40 days, say) empty hours are dropped
    // even when asked for, before the rows are built.
    if (model_.lastTime() - model_.firstTime() > kLongestSpanWithEmptyHours)
        options_.includeEmptyHours = false;
    hours_ = model_.hours(options_.includeEmptyHours);
}

std::string AnalysisReport::bytes(AnalysisFile file) const
{
    std::string body;
    switch (file) {
    case AnalysisFile::Zaf: body = resultTable(); break;
    case AnalysisFile::Zaa: body = areaTable(); break;
    case AnalysisFile::Zag: body = graph(); break;
    case AnalysisFile::Zam: body = multipliersPerHour(); break;
    case AnalysisFile::Zaq: body = timeChart(); break;
    case AnalysisFile::Zad: body = multiplierMap(); break;
    case AnalysisFile::Zcn: body = continentTable(); break;
    case AnalysisFile::Zop: body = operatorTable(); break;
    }
    return formats::toCrLf(title(file) + body);
}

std::string AnalysisReport::title(AnalysisFile file) const
{
    std::string out = formats::oneLine(log_.contestName) + "  " +
                      formats::oneLine(log_.stationCallsign) + "  ";
    if (model_.empty())
        out += "-";
    else
        out += dateTimeText(model_.firstTime()) + " - " + dateTimeText(model_.lastTime());
    out += " ";
    out += model_.zoneLabel();
    endLine(out);
    out += std::string(analysisExtension(file)) + "  " +
           jp(kDescriptions[static_cast<std::size_t>(file)]);
    endLine(out);
    blankLine(out);
    return out;
}

void AnalysisReport::bandHeader(std::string& out, std::string_view first, bool withCw) const
{
    column(out, first, kTimeWidth);
    for (int b : activeBands_)
        headCell(out, bandText(b), withCw);
    headCell(out, "Total", withCw);
}

// QSOs (or multipliers gained) per hour and band, with a total row.
void AnalysisReport::hourTable(std::string& out, bool multipliers) const
{
    // The multiplier table never shows the CW split.
    const bool withCw = options_.cwWithin && !multipliers;
    bandHeader(out, "Time", withCw);
    if (options_.cumulative)
        headCell(out, jp("累計"), false);
    endLine(out);
    for (const auto& row : hours_) {
        const int total = multipliers ? row.totalMultipliers() : row.totalQsos();
        // A skipped hour still counts in the model's cumulative value, so the cumulative column
        // stays right on the next shown row.
        if (total == 0 && !options_.includeEmptyHours)
            continue;
        column(out, hourLabel(row.start), kTimeWidth);
        for (int b : activeBands_)
            countCell(out, multipliers ? row.multipliers[b] : row.qsos[b], row.cw[b], withCw);
        countCell(out, total, row.totalCw(), withCw);
        if (options_.cumulative)
            countCell(out, multipliers ? row.cumulativeMultipliers : row.cumulativeQsos, 0,
                      false);
        endLine(out);
    }
    // The total row comes from bands_, not from the rows shown, so it covers the whole log even
    // when hours were skipped.
    column(out, "Total", kTimeWidth);
    int total = 0;
    int totalCw = 0;
    for (int b : activeBands_) {
        const int n = multipliers ? bands_[b].multipliers : bands_[b].qsos;
        countCell(out, n, bands_[b].cw, withCw);
        total += n;
        totalCw += bands_[b].cw;
    }
    countCell(out, total, totalCw, withCw);
    endLine(out);
}

std::string AnalysisReport::resultTable() const
{
    std::string out;
    column(out, "Band", kTimeWidth);
    for (const char* head : {"QSOs", "CW", "Points", "Multi"})
        headCell(out, head, false);
    endLine(out);
    BandTotals sum;
    for (int b : activeBands_) {
        const BandTotals& t = bands_[b];
        column(out, bandText(b), kTimeWidth);
        for (int n : {t.qsos, t.cw, t.points, t.multipliers})
            countCell(out, n, 0, false);
        endLine(out);
        sum.qsos += t.qsos;
        sum.cw += t.cw;
        sum.points += t.points;
        sum.multipliers += t.multipliers;
    }
    column(out, "Total", kTimeWidth);
    for (int n : {sum.qsos, sum.cw, sum.points, sum.multipliers})
        countCell(out, n, 0, false);
    endLine(out);
    blankLine(out);
    // The product is taken in long long, so a score can go past the range of int.
    const long long score = static_cast<long long>(sum.points) * sum.multipliers;
    out += jp("総得点");
    if (options_.doubleTotal)
        appendf(out, "  %d x %d x 2 = %lld", sum.points, sum.multipliers, score * 2);
    else
        appendf(out, "  %d x %d = %lld", sum.points, sum.multipliers, score);
    endLine(out);
    blankLine(out);
    out += jp("時間・バンドごとの交信局数");
    endLine(out);
    hourTable(out, false);
    blankLine(out);
    out += jp("マルチ獲得状況");
    endLine(out);
    hourTable(out, true);
    return out;
}

std::vector<const RateModel::HourRow*> AnalysisReport::bandHours(int band) const
{
    std::vector<const RateModel::HourRow*> rows;
    // Rows for one band: with empty hours off, an hour is kept only when this band has a QSO in
    // it.
    for (const auto& row : hours_)
        if (options_.includeEmptyHours || row.qsos[band] > 0)
            rows.push_back(&row);
    return rows;
}

std::string AnalysisReport::areaTable() const
{
    // Areas 1..9, then 0, then everything else, as JA areas are usually listed.
    constexpr int kColumns = 11;
    // '1'..'9' go to columns 0..8, '0' to column 9, and no area (0) to column 10.
    auto columnOf = [](char area) { return area == 0 ? 10 : area == '0' ? 9 : area - '1'; };
    // QSOs per band, hour and area column.
    std::map<std::pair<int, std::int64_t>, std::array<int, kColumns>> counts;
    for (const CQso* q : sorted_)
        if (isRealBand(q->band) && q->time >= 0)
            ++counts[{q->band, q->time - q->time % RateModel::kHour}][columnOf(
                japanCallArea(q->callsign))];

    std::string out;
    for (int b : activeBands_) {
        out += bandLabel(b);
        endLine(out);
        column(out, "Time", kTimeWidth);
        for (const char* head : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"})
            headCell(out, head, false);
        headCell(out, jp("他"), false);
        headCell(out, "Total", options_.cwWithin);
        if (options_.cumulative)
            headCell(out, jp("累計"), false);
        endLine(out);
        std::array<int, kColumns> total{};
        int running = 0;
        for (const auto* row : bandHours(b)) {
            const auto found = counts.find({b, row->start});
            // An hour without a key gives a row of zeros.
            const std::array<int, kColumns> cells =
                found == counts.end() ? std::array<int, kColumns>{} : found->second;
            column(out, hourLabel(row->start), kTimeWidth);
            for (int i = 0; i < kColumns; ++i) {
                countCell(out, cells[i], 0, false);
                total[i] += cells[i];
            }
            // The running sum adds only this band's rows shown, so it is this band's own
            // cumulative count.
            running += row->qsos[b];
            countCell(out, row->qsos[b], row->cw[b], options_.cwWithin);
            if (options_.cumulative)
                countCell(out, running, 0, false);
            endLine(out);
        }
        column(out, "Total", kTimeWidth);
        for (int n : total)
            countCell(out, n, 0, false);
        countCell(out, bands_[b].qsos, bands_[b].cw, options_.cwWithin);
        endLine(out);
        blankLine(out);
    }
    return out;
}

std::string AnalysisReport::graph() const
{
    std::string out;
    for (int b : activeBands_) {
        int most = 0;
        for (const auto& row : hours_)
            most = std::max(most, row.qsos[b]);
        // unit is the number of QSOs per star, rounded up and at least 1: a busiest hour of 120
        // gives 3, and a 100-QSO hour then gets 34 stars.
        const int unit = std::max(1, (most + kGraphStars - 1) / kGraphStars);
        out += bandLabel(b);
        appendf(out, "  * = %d QSO", unit);
        endLine(out);
        column(out, "Time", kTimeWidth);
        headCell(out, "QSOs", options_.cwWithin);
        if (options_.cumulative)
            headCell(out, jp("累計"), false);
        endLine(out);
        int running = 0;
        for (const auto* row : bandHours(b)) {
            const int n = row->qsos[b];
            running += n;
            column(out, hourLabel(row->start), kTimeWidth);
            countCell(out, n, row->cw[b], options_.cwWithin);
            if (options_.cumulative)
                countCell(out, running, 0, false);
            out += ' ';
            // Rounding up gives every hour with a QSO at least one star.
            out.append(static_cast<std::size_t>((n + unit - 1) / unit), '*');
            endLine(out);
        }
        blankLine(out);
    }
    return out;
}

std::string AnalysisReport::multipliersPerHour() const
{
    std::map<std::pair<int, std::int64_t>, std::vector<std::string>> gained;
    // The model's gains are grouped by band and hour start; codes keep the model's order within an
    // hour.
    for (const auto& g : model_.gained())
        gained[{g.band, g.time - g.time % RateModel::kHour}].push_back(g.multiplier);

    std::string out;
    for (int b : activeBands_) {
        out += bandLabel(b);
        endLine(out);
        column(out, "Time", kTimeWidth);
        headCell(out, "Multi", false);
        if (options_.cumulative)
            headCell(out, jp("累計"), false);
        out += "  ";
        out += jp("取得マルチ");
        endLine(out);
        int running = 0;
        for (const auto& row : hours_) {
            const int n = row.multipliers[b];
            if (n == 0 && !options_.includeEmptyHours)
                continue;
            running += n;
            column(out, hourLabel(row.start), kTimeWidth);
            countCell(out, n, 0, false);
            if (options_.cumulative)
                countCell(out, running, 0, false);
            out += ' ';
            const auto found = gained.find({b, row.start});
            if (found != gained.end())
                for (const auto& code : found->second)
                    out += ' ' + formats::oneLine(code);
            endLine(out);
        }
        column(out, "Total", kTimeWidth);
        countCell(out, bands_[b].multipliers, 0, false);
        endLine(out);
        blankLine(out);
    }
    return out;
}

std::string AnalysisReport::timeChart() const
{
    std::vector<const RateModel::HourRow*> rows;
    for (const auto& row : hours_)
        if (options_.includeEmptyHours || row.totalQsos() > 0)
            rows.push_back(&row);
    std::string out;
    // The date above the first hour of each day, then the hours.
    std::string dates;
    std::string clock;
    column(clock, "Band", kTimeWidth);
    int lastDay = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::tm tm = calendar(rows[i]->start);
        if (tm.tm_mday != lastDay) {
            // A date starts at the column of its hour's cell, or one blank after the previous date
            // when that runs further; the first date starts at byte 10, and a second day starting
            // at row 24 at byte 106.
            const std::size_t at = kTimeWidth + i * kChartCell;
            dates.resize(std::max(at, dates.empty() ? at : dates.size() + 1), ' ');
            appendf(dates, "%02d/%02d", tm.tm_mon + 1, tm.tm_mday);
            lastDay = tm.tm_mday;
        }
        appendf(clock, "%*d", kChartCell, tm.tm_hour);
    }
    out += dates;
    endLine(out);
    out += clock;
    endLine(out);
    // An hour with no QSO is shown as "." so the numbers stand out.
    auto cell = [&out](int n) {
        if (n == 0)
            appendf(out, "%*s", kChartCell, ".");
        else
            appendf(out, "%*d", kChartCell, n);
    };
    for (int b : activeBands_) {
        column(out, bandText(b), kTimeWidth);
        for (const auto* row : rows)
            cell(row->qsos[b]);
        endLine(out);
    }
    column(out, "Total", kTimeWidth);
    for (const auto* row : rows)
        cell(row->totalQsos());
    endLine(out);
    if (options_.cumulative) {
        column(out, jp("累計"), kTimeWidth);
        for (const auto* row : rows)
            cell(row->cumulativeQsos);
        endLine(out);
    }
    return out;
}

std::string_view AnalysisReport::multiplierName(std::string_view code) const
{
    for (const auto& m : log_.multipliers)
        if (m.code == code)
            return m.name;
    return {};
}

std::string AnalysisReport::multiplierMap() const
{
    const auto gained = model_.gained();
    // The code column is at least 5 bytes and as wide as the longest code.
    std::size_t codeWidth = 5;
    for (const auto& m : log_.multipliers)
        codeWidth = std::max(codeWidth, m.code.size());

    std::string out;
    for (int b : activeBands_) {
        out += bandLabel(b);
        appendf(out, "  %d", bands_[b].multipliers);
        // " / total" appears only when a multiplier list is known.
        if (!log_.multipliers.empty())
            appendf(out, " / %zu", log_.multipliers.size());
        endLine(out);
        out += "  No.  ";
        column(out, "Multi", static_cast<int>(codeWidth) + 2);
        column(out, "Name", 22);
        column(out, "Time", 13);
        out += "Call";
        endLine(out);
        std::vector<std::string_view> worked;
        int number = 0;
        for (const auto& g : gained) {
            if (g.band != b)
                continue;
            worked.push_back(g.multiplier);
            appendf(out, "%5d  ", ++number);
            column(out, formats::oneLine(g.multiplier), static_cast<int>(codeWidth) + 2);
            column(out, formats::oneLine(multiplierName(g.multiplier)), 22);
            column(out, minuteLabel(g.time), 13);
            // g.qso is a position in sorted_, as set by the constructor.
            out += formats::oneLine(sorted_[g.qso]->callsign);
            endLine(out);
        }
        blankLine(out);
        if (log_.multipliers.empty()) {
            out += jp("マルチマップ: マルチデータファイルがないため省略します。");
            endLine(out);
            blankLine(out);
            continue;
        }
        out += jp("マルチマップ (* 獲得済み)");
        endLine(out);
        // Sorted for binary_search; the map itself follows the order of log_.multipliers.
        std::sort(worked.begin(), worked.end());
        int inLine = 0;
        int missing = 0;
        for (const auto& m : log_.multipliers) {
            const bool have = std::binary_search(worked.begin(), worked.end(), m.code);
            missing += have ? 0 : 1;
            out += have ? '*' : ' ';
            column(out, formats::oneLine(m.code), static_cast<int>(codeWidth) + 1);
            if (++inLine == kMapColumns) {
                endLine(out);
                inLine = 0;
            }
        }
        if (inLine != 0)
            endLine(out);
        out += jp("未獲得");
        appendf(out, "  %d", missing);
        endLine(out);
        blankLine(out);
    }
    return out;
}

std::string AnalysisReport::continentTable() const
{
    const auto& names = ContinentTable::kContinents;
    constexpr std::size_t kRows = std::size(ContinentTable::kContinents);
    std::array<std::array<int, kBandCount>, kRows> qsos{};
    std::array<std::array<int, kBandCount>, kRows> cw{};
    for (const CQso* q : sorted_) {
        if (!isRealBand(q->band) || q->time < 0)
            continue;
        const std::string_view continent =
            log_.continents ? log_.continents->continentOf(q->callsign) : ContinentTable::kUnknown;
        // A continent missing from the names gives kRows, which the clamp below turns into the
        // last row.
        const auto row = static_cast<std::size_t>(
            std::find(std::begin(names), std::end(names), continent) - std::begin(names));
        ++qsos[std::min(row, kRows - 1)][q->band];
        if (q->mode == kModeCw)
            ++cw[std::min(row, kRows - 1)][q->band];
    }
    std::string out;
    bandHeader(out, "Cont", options_.cwWithin);
    endLine(out);
    for (std::size_t r = 0; r < kRows; ++r) {
        int total = 0;
        int totalCw = 0;
        for (int b : activeBands_) {
            total += qsos[r][b];
            totalCw += cw[r][b];
        }
        // A continent with no QSOs on the active bands gets no row.
        if (total == 0)
            continue;
        column(out, names[r], kTimeWidth);
        for (int b : activeBands_)
            countCell(out, qsos[r][b], cw[r][b], options_.cwWithin);
        countCell(out, total, totalCw, options_.cwWithin);
        endLine(out);
    }
    column(out, "Total", kTimeWidth);
    int total = 0;
    int totalCw = 0;
    for (int b : activeBands_) {
        countCell(out, bands_[b].qsos, bands_[b].cw, options_.cwWithin);
        total += bands_[b].qsos;
        totalCw += bands_[b].cw;
    }
    countCell(out, total, totalCw, options_.cwWithin);
    endLine(out);
    return out;
}

std::string AnalysisReport::operatorTable() const
{
    constexpr int kNameWidth = 16;
    const auto operators = model_.operators();
    // The percentage base is every QSO fed to the model; with no QSOs each share is 0.
    const int all = static_cast<int>(model_.size());
    std::string out;
    column(out, "Operator", kNameWidth);
    for (int b : activeBands_)
        headCell(out, bandText(b), options_.cwWithin);
    headCell(out, "Total", options_.cwWithin);
    headCell(out, "Multi", false);
    headCell(out, "%", false);
    endLine(out);
    for (const auto& op : operators) {
        column(out, op.name.empty() ? jp("(なし)") : formats::oneLine(op.name), kNameWidth);
        for (int b : activeBands_)
            countCell(out, op.bandQsos[b], op.bandCw[b], options_.cwWithin);
        countCell(out, op.qsos, op.cw, options_.cwWithin);
        countCell(out, op.multipliers, 0, false);
        appendf(out, "%*.1f", kCountWidth, all > 0 ? op.qsos * 100.0 / all : 0.0);
        endLine(out);
    }
    column(out, "Total", kNameWidth);
    int totalCw = 0;
    for (int b : activeBands_) {
        countCell(out, bands_[b].qsos, bands_[b].cw, options_.cwWithin);
        totalCw += bands_[b].cw;
    }
    countCell(out, all, totalCw, options_.cwWithin);
    countCell(out, model_.totalMultipliers(), 0, false);
    appendf(out, "%*.1f", kCountWidth, all > 0 ? 100.0 : 0.0);
    endLine(out);
    return out;
}

std::string analysisFileBytes(AnalysisFile file, const AnalysisLog& log,
                              const AnalysisOptions& options)
{
    // Builds a whole report for a single file; writeAnalysisFiles instead shares one report across
    // files.
    return AnalysisReport(log, options).bytes(file);
}

AnalysisWriteResult writeAnalysisFiles(const AnalysisLog& log, const AnalysisOptions& options,
                                       std::span<const AnalysisFile> files,
                                       const std::filesystem::path& stem)
{
    AnalysisWriteResult result;
    // One report serves every file, so the sort and the model are built only once.
    const AnalysisReport report(log, options);
    for (AnalysisFile file : files) {
        std::filesystem::path target = stem;
        target += ".";
        target += std::string(analysisExtension(file));
        // An analysis can be made again at any time, so it is not worth a
        // disk flush per file; the rename still never leaves half a file.
        if (!io::writeFileAtomically(target, report.bytes(file), &result.error, false)) {
            // Writing stops at the first failure: result.failed names that file, written lists
            // those before it, and they stay on disk.
            result.failed = target;
            return result;
        }
        result.written.push_back(target);
    }
    return result;
}

} // namespace hanto
