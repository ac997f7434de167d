#pragma once
// The JARL electronic log: the summary sheet (version R2.1) with one tagged
// value per line, then the log sheet with one line of blank-separated ASCII
// words per QSO. One CP932 text file with CR LF line ends, the way the
// committees read it.
#include "formats/QsoSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// The values of the summary sheet, UTF-8 as the operator typed them.
struct JarlSummary {
    std::string contestName;     // CONTESTNAME
    std::string categoryCode;    // CATEGORYCODE; "CHECKLOG" for a check log
    std::string callsign;        // CALLSIGN, with /area when portable
    std::string opCallsign;      // OPCALLSIGN, written only when its base call differs from CALLSIGN's
    std::int64_t totalScore = 0; // TOTALSCORE; always 0 for a check log
    std::string address;         // ADDRESS (may run over several lines)
    std::string name;            // NAME
    std::string email;           // EMAIL
    std::string power;           // POWER, in watts
    std::optional<int> fdCoefficient;   // FDCOEFF: Field Day only
    std::string multiOpList;     // MULTIOPLIST (may run over several lines)
    std::string oath;            // OATH
    std::string date;            // DATE
    std::string signature;       // SIGNATURE

    bool isCheckLog() const;
};

inline constexpr std::string_view kJarlCheckLogCode = "CHECKLOG";
// JARL's declaration, as its sample summary sheet words it.
inline constexpr std::string_view kJarlOath =
    "私は、JARL制定のコンテスト規約および電波法令にしたがい運用した結果、ここに提出するサマリー"
    "シートおよびログシートなどが事実と相違ないものであることを、私の名誉において誓います。";
inline constexpr std::string_view kJarlLogSheetHeaderJst =
    "DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo Multi PTS";
inline constexpr std::string_view kJarlLogSheetHeaderUtc =
    "DATE(UTC) TIME BAND MODE CALLSIGN SENTNo RCVNo Multi PTS";

// A value of the summary sheet as it goes between its tags: tabs and other
// control characters become blanks, line ends become LF (they stay inside the
// tag), and "<" and ">" become their full-width forms so that nothing the
// operator typed can open or close a tag. A one-line value also turns its line
// feeds into blanks. UTF-8 in and out.
std::string jarlTagValue(std::string_view utf8, bool multiLine);

// One word of a log-sheet line: printable ASCII only (blanks and control
// characters dropped, any other byte "?"), "-" when nothing is left, so that
// every line keeps its fields apart by single blanks.
std::string jarlLogWord(std::string_view cp932);

// The log-sheet line of a QSO, without its line end: date, time, band, mode,
// callsign, sent RST, sent number, received RST, received number, the
// multiplier when the QSO made it new, points (0 for a dupe). Times are the
// log's own, JST or UTC as its header says.
std::string jarlLogSheetLine(const CQso& qso);

// What would be written differently from what the operator typed, or could not
// be written at all, one Japanese sentence each: characters CP932 cannot hold
// (those are refused), and QSOs whose words are not plain ASCII.
std::vector<std::string> jarlSummaryProblems(const JarlSummary& summary);
std::vector<std::string> jarlLogSheetProblems(QsoSpan qsos);

// The whole file (CP932, CR LF). `utcLog`: the log's times are UTC.
std::string writeJarlLog(QsoSpan qsos, const JarlSummary& summary, bool utcLog);

} // namespace hanto
