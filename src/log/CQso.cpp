/*
 * Builds, converts and compares QSOs whose time is kept as whole seconds on the time_t scale, read
 * as UTC. Calendar parts are derived on each call by breaking the time down with gmtime_r. Each
 * setter rebuilds the time through timegm from the current broken-down parts with one part
 * replaced. fromLine and toLine map a QSO to a comma-separated line of sixteen fields followed by
 * the memo. Band, mode and power go to and from text through the QsoCodes functions.
 */
#include "log/CQso.h"

#include "log/QsoCodes.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace hanto {
namespace {

std::tm breakDown(std::int64_t seconds)
{
    std::tm tm{};
    time_t t = static_cast<time_t>(seconds);
    // Breaks down in UTC with no local zone applied; every calendar accessor below calls this
    // anew.
    gmtime_r(&t, &tm);
    return tm;
}

// Decimal conversion of the C library: leading blanks, sign, digits; anything
// else reads as 0.
int toInt(std::string_view field)
{
    // Copied because strtol needs a NUL-terminated buffer, which a string_view does not guarantee.
    // For example " 12x" reads 12 and "x" reads 0.
    std::string s(field);
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

std::int64_t toInt64(std::string_view field)
{
    std::string s(field);
    return static_cast<std::int64_t>(std::strtoll(s.c_str(), nullptr, 10));
}

} // namespace

std::int64_t secondsFromCalendar(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm normalises out-of-range parts: month 13 rolls into January of the next year, and
    // minute 60 into the next hour.
    return static_cast<std::int64_t>(timegm(&tm));
}

CQso::CQso(int year, int month, int day, int hhmm, std::string callsign_, int sentRst_,
           std::string sentNumber_, int receivedRst_, std::string receivedNumber_,
           std::string multi1_, std::string multi2_, std::string_view bandText_,
           std::string_view modeText_, std::string_view powerLetter, int points_,
           int txNumber_, std::string operatorName_, std::string memo_)
    : time(secondsFromCalendar(year, month, day, hhmm / 100, hhmm % 100, 0)),
      callsign(std::move(callsign_)), sentRst(sentRst_), sentNumber(std::move(sentNumber_)),
      receivedRst(receivedRst_), receivedNumber(std::move(receivedNumber_)),
      multi1(std::move(multi1_)), newMulti1(multi1.empty() ? 0 : 1),
      multi2(std::move(multi2_)), newMulti2(multi2.empty() ? 0 : 1),
      band(bandFromText(bandText_)), mode(modeFromText(modeText_)),
      power(powerFromText(powerLetter)), points(points_), txNumber(txNumber_),
      operatorName(std::move(operatorName_)), memo(std::move(memo_))
{
}

CQso::CQso(std::int64_t time_, std::string callsign_, int sentRst_, std::string sentNumber_,
           int receivedRst_, std::string receivedNumber_, std::string multi1_, int newMulti1_,
           std::string multi2_, int newMulti2_, int band_, int mode_, int power_, int points_,
           int txNumber_, std::string operatorName_, std::string memo_)
    : time(time_), callsign(std::move(callsign_)), sentRst(sentRst_),
      sentNumber(std::move(sentNumber_)), receivedRst(receivedRst_),
      receivedNumber(std::move(receivedNumber_)), multi1(std::move(multi1_)),
      newMulti1(newMulti1_), multi2(std::move(multi2_)), newMulti2(newMulti2_), band(band_),
      mode(mode_), power(power_), points(points_), txNumber(txNumber_),
      operatorName(std::move(operatorName_)), memo(std::move(memo_))
{
}

CQso CQso::fromLine(std::string_view line)
{
    std::string_view fields[16];
    std::size_t pos = 0;
    // Cuts sixteen fields at commas. Once the line runs out, the remaining fields stay empty and
    // pos is set past the end, so no memo is taken.
    for (auto& field : fields) {
        std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            field = line.substr(std::min(pos, line.size()));
            pos = line.size() + 1;
        } else {
            field = line.substr(pos, comma - pos);
            pos = comma + 1;
        }
    }
    // Everything after the sixteenth comma, commas included, is the memo.
    std::string memo = pos <= line.size() ? std::string(line.substr(pos)) : std::string();
    if (memo.size() >= 64)
        memo.resize(63);
    return CQso(toInt64(fields[0]), std::string(fields[1]), toInt(fields[2]),
                std::string(fields[3]), toInt(fields[4]), std::string(fields[5]),
                std::string(fields[6]), toInt(fields[7]), std::string(fields[8]),
                toInt(fields[9]), toInt(fields[10]), toInt(fields[11]), toInt(fields[12]),
                toInt(fields[13]), toInt(fields[14]), std::string(fields[15]), std::move(memo));
}

std::string CQso::toLine() const
{
    // The integers in the order toLine writes them, matching the field positions fromLine reads.
    // Only the memo, written last, can hold commas and still read back as written.
    const int values[] = {sentRst, receivedRst, newMulti1, newMulti2, band, mode, power,
                          points, txNumber};
    std::string line = std::to_string(time);
    auto add = [&line](std::string_view s) {
        line += ',';
        line += s;
    };
    add(callsign);
    add(std::to_string(values[0]));
    add(sentNumber);
    add(std::to_string(values[1]));
    add(receivedNumber);
    add(multi1);
    add(std::to_string(values[2]));
    add(multi2);
    // Indices 3 to 8 are newMulti2, band, mode, power, points and txNumber, in that order.
    for (int i = 3; i < 9; ++i)
        add(std::to_string(values[i]));
    add(operatorName);
    add(memo);
    return line;
}

// Each accessor breaks the time down again in UTC.
int CQso::year() const { return breakDown(time).tm_year + 1900; }
int CQso::month() const { return breakDown(time).tm_mon + 1; }
int CQso::day() const { return breakDown(time).tm_mday; }
int CQso::hour() const { return breakDown(time).tm_hour; }
int CQso::minute() const { return breakDown(time).tm_min; }
int CQso::second() const { return breakDown(time).tm_sec; }

int CQso::secondsOfDay() const
{
    std::tm tm = breakDown(time);
    // For example, 13:05:09 gives 47109.
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

std::string CQso::hourMinuteText() const
{
    char buf[16];
    // Zero-padded, so 9:05 shows as 09:05.
    std::snprintf(buf, sizeof buf, "%02d:%02d", hour(), minute());
    return buf;
}

void CQso::setDateTime(int y, int mo, int d, int h, int mi, int s)
{
    time = secondsFromCalendar(y, mo, d, h, mi, s);
}

// The year, month, day and hour-minute setters set the seconds to 0. Because timegm normalises,
// setting day 31 in a 30-day month gives the 1st of the next month.
void CQso::setYear(int y)
{
    std::tm tm = breakDown(time);
    setDateTime(y, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, 0);
}

void CQso::setMonth(int mo)
{
    std::tm tm = breakDown(time);
    setDateTime(tm.tm_year + 1900, mo, tm.tm_mday, tm.tm_hour, tm.tm_min, 0);
}

void CQso::setDay(int d)
{
    std::tm tm = breakDown(time);
    setDateTime(tm.tm_year + 1900, tm.tm_mon + 1, d, tm.tm_hour, tm.tm_min, 0);
}

void CQso::setHourMinute(int hhmm)
{
    std::tm tm = breakDown(time);
    setDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, hhmm / 100, hhmm % 100, 0);
}

void CQso::setSecondsOfDay(int s)
{
    std::tm tm = breakDown(time);
    // For example, 3725 gives 01:02:05. Values of 86400 or more roll into the next day through
    // timegm.
    setDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, s / 3600, (s % 3600) / 60, s % 60);
}

void CQso::setBandText(std::string_view text) { band = bandFromText(text); }
void CQso::setModeText(std::string_view text) { mode = modeFromText(text); }
void CQso::setPowerText(std::string_view text) { power = powerFromText(text); }
std::string CQso::bandText() const { return hanto::bandText(band); }
std::string CQso::modeText() const { return hanto::modeText(mode); }
std::string CQso::powerText() const { return hanto::powerText(power); }

bool CQso::isLocked() const
{
    // The marker must end the memo: a memo that is only the marker counts as locked, and any text
    // after the marker does not.
    return memo.size() >= kLockMarker.size() &&
           std::string_view(memo).substr(memo.size() - kLockMarker.size()) == kLockMarker;
}

std::string_view baseCallOf(std::string_view callsign)
{
    // The part before the first slash, so "CALL/P" gives "CALL". With no slash, find returns npos
    // and the whole callsign is kept. The result views the argument's characters and must not
    // outlive them.
    return callsign.substr(0, callsign.find('/'));
}

std::string_view CQso::baseCall() const { return baseCallOf(callsign); }

bool CQso::sameQso(const CQso& o) const
{
    // RSTs, exchange numbers, multipliers and their new flags, TX number and the shared flag are
    // not compared.
    return time == o.time && band == o.band && mode == o.mode && power == o.power &&
           points == o.points && callsign == o.callsign && operatorName == o.operatorName &&
           memo == o.memo;
}

} // namespace hanto
