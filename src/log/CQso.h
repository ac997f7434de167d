#pragma once
// One contact: the single unit of the log.
#include <cstdint>
#include <string>
#include <string_view>

namespace hanto {

class CQso {
public:
    // Seconds since 1970 holding the wall-clock time as entered, stored as if UTC.
    std::int64_t time = -1;
    std::string callsign;          // CP932 bytes, like every string field
    int sentRst = 0;
    std::string sentNumber;
    int receivedRst = 0;
    std::string receivedNumber;
    std::string multi1;
    int newMulti1 = 0;
    std::string multi2;
    int newMulti2 = 0;
    int band = -1;
    int mode = -1;
    int power = -1;
    int points = -1;
    int txNumber = 0;
    std::string operatorName;
    std::string memo;
    // The server has relayed this QSO back to us, so the team has it. Kept
    // apart from the TX number, which stays as logged; the log file holds it
    // in an unused byte of the record, the network line does not carry it.
    bool shared = false;

    CQso() = default;

    // From calendar parts and texts (text importers, the insert dialog). The
    // new-multiplier flags are set exactly when the multiplier texts are not empty.
    CQso(int year, int month, int day, int hhmm, std::string callsign, int sentRst,
         std::string sentNumber, int receivedRst, std::string receivedNumber,
         std::string multi1, std::string multi2, std::string_view bandText,
         std::string_view modeText, std::string_view powerLetter, int points, int txNumber,
         std::string operatorName, std::string memo);

    // From raw values (binary reader, network).
    CQso(std::int64_t time, std::string callsign, int sentRst, std::string sentNumber,
         int receivedRst, std::string receivedNumber, std::string multi1, int newMulti1,
         std::string multi2, int newMulti2, int band, int mode, int power, int points,
         int txNumber, std::string operatorName, std::string memo);

    // The comma-separated text line the network carries.
    static CQso fromLine(std::string_view line);
    std::string toLine() const;

    // Calendar view of `time` (broken down as UTC).
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int secondsOfDay() const;
    std::string hourMinuteText() const; // "%02d:%02d"

    // Calendar setters rebuild `time` from the other fields; the year, month, day
    // and hhmm setters zero the seconds.
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setHourMinute(int hhmm);
    void setSecondsOfDay(int seconds);
    void setDateTime(int year, int month, int day, int hour, int minute, int second);

    // Text forms of the coded fields; unknown text stores -1.
    void setBandText(std::string_view text);
    void setModeText(std::string_view text);
    void setPowerText(std::string_view text);
    std::string bandText() const;
    std::string modeText() const;
    std::string powerText() const;
    std::size_t memoLength() const { return memo.size(); }

    // A memo ending in "[LOCK]" protects the QSO from the edit dialog.
    bool isLocked() const;

    // Base call: the callsign up to its first '/'.
    std::string_view baseCall() const;

    // Same QSO for merging and inserting: callsign, time, band, mode, power,
    // points, operator and memo all equal (nor TX number nor the shared mark).
    bool sameQso(const CQso& other) const;
    bool operator==(const CQso& other) const = default;
};

std::string_view baseCallOf(std::string_view callsign);

// Seconds for calendar fields read as UTC (no zone involved).
std::int64_t secondsFromCalendar(int year, int month, int day, int hour, int minute, int second);

inline constexpr std::string_view kDupeMarker = "-DUPE- ";
inline constexpr std::string_view kLockMarker = "[LOCK]";

} // namespace hanto
