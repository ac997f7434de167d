/*
 * Builds the JARL electronic log as one byte string. writeJarlLog renders the summary sheet in
 * UTF-8 from three tag tables, with TOTALSCORE and FDCOEFF written between them, and converts it
 * to CP932. It then appends the log sheet, whose lines come from jarlLogSheetLine and are not
 * passed through toCp932, and turns every LF into CR LF at the end. The same tables drive
 * jarlSummaryProblems, so every text tag that is written is also checked for characters CP932
 * lacks. jarlLogSheetProblems compares each QSO word with what jarlLogWord would write for it.
 */
#include "formats/JarlLogWriter.h"

#include "formats/CabrilloHeader.h"
#include "formats/TextOutput.h"
#include "log/QsoCodes.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

#include <algorithm>

namespace hanto {
namespace {

// Only ASCII blanks and line ends are trimmed; a full-width space or any other multi-byte blank
// stays.
constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of cannot return npos here because a non-blank was found at first; for "  AB "
    // first is 2 and last is 3, giving a 2-byte view.
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// One text tag of the summary sheet: its tag name, a label for problem messages, the JarlSummary
// member read through a pointer-to-member, and whether line ends stay inside the tag.
struct SummaryTag {
    const char* tag;
    const char* label;   // the dialog's name for the value, for messages
    std::string JarlSummary::*value;
    bool multiLine;
};

// The order JARL's sample sheet uses; any order is read.
constexpr SummaryTag kTextTagsBeforeScore[] = {
    {"CONTESTNAME", "コンテスト名", &JarlSummary::contestName, false},
    {"CATEGORYCODE", "参加部門コード", &JarlSummary::categoryCode, false},
    {"CALLSIGN", "コールサイン", &JarlSummary::callsign, false},
    {"OPCALLSIGN", "運用者のコールサイン", &JarlSummary::opCallsign, false},
};
// Written after TOTALSCORE; ADDRESS keeps its line ends.
constexpr SummaryTag kTextTagsAfterScore[] = {
    {"ADDRESS", "住所", &JarlSummary::address, true},
    {"NAME", "氏名", &JarlSummary::name, false},
    {"EMAIL", "電子メール", &JarlSummary::email, false},
    {"POWER", "空中線電力", &JarlSummary::power, false},
};
// Written after FDCOEFF when there is one, otherwise right after POWER.
constexpr SummaryTag kTextTagsAfterCoefficient[] = {
    {"MULTIOPLIST", "運用者リスト", &JarlSummary::multiOpList, true},
    {"OATH", "宣誓文", &JarlSummary::oath, true},
    {"DATE", "日付", &JarlSummary::date, false},
    {"SIGNATURE", "署名", &JarlSummary::signature, false},
};

void tagLine(std::string& out, const char* tag, const std::string& valueUtf8, bool multiLine)
{
    const std::string value = jarlTagValue(valueUtf8, multiLine);
    // A value that is empty after cleaning writes no tag at all, not an empty pair of tags.
    if (value.empty())
        return;
    out += "<";
    out += tag;
    out += ">";
    out += value;
    out += "</";
    out += tag;
    out += ">\n";
}

// The same licensee: a station call with its /area is still its holder's.
bool sameCall(std::string_view a, std::string_view b)
{
    // Both sides are trimmed, reduced with baseCallOf and upper-cased in ASCII, so letter case and
    // surrounding blanks never make two calls differ.
    return text::upperAscii(baseCallOf(trimmed(a))) == text::upperAscii(baseCallOf(trimmed(b)));
}

// Log-sheet fields are separated by single blanks, so an empty field must still be one word; it
// becomes "-".
std::string fieldOrDash(std::string_view text) { return text.empty() ? "-" : std::string(text); }

} // namespace

bool JarlSummary::isCheckLog() const
{
    // Trimmed and upper-cased, so " checklog " also marks a check log.
    return text::upperAscii(trimmed(categoryCode)) == kJarlCheckLogCode;
}

std::string jarlTagValue(std::string_view utf8, bool multiLine)
{
    std::string out;
    out.reserve(utf8.size());
    // Works byte by byte: every byte of a multi-byte UTF-8 sequence is 0x80 or above, so it
    // reaches the last branch and passes through unchanged.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\r' || c == '\n') {
            // CR LF, a lone CR and a lone LF are one line end each.
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            // For "A\r\nB" the pair gives one line end: "A\nB" for a multi-line value, "A B"
            // otherwise.
            out += multiLine ? '\n' : ' ';
        } else if (c < 0x20 || c == 0x7F) {
            // Tabs, other control bytes and DEL become one blank each and are never dropped.
            out += ' ';
        } else if (c == '<') {
            // The full-width forms are three-byte UTF-8 sequences, so the result can be longer
            // than the reserved size but can no longer hold a tag delimiter.
            out += "＜";
        } else if (c == '>') {
            out += "＞";
        } else {
            out += static_cast<char>(c);
        }
    }
    // Blank lines and blanks at either end carry nothing a reader would miss.
    std::string_view kept = trimmed(out);
    // Only the ends are trimmed; a blank line inside a multi-line value is kept.
    return std::string(kept);
}

std::string jarlLogWord(std::string_view cp932)
{
    std::string word;
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto c = static_cast<unsigned char>(cp932[i]);
        // Blanks and control bytes are dropped, not replaced, so "JA1 ABC" becomes "JA1ABC".
        if (c <= 0x20 || c == 0x7F)
            continue;
        // A byte that text::isLeadByte accepts takes its following byte with it. Any other byte of
        // 0x80 or more, or a lead byte at the very end, is one "?" by itself.
        if (c >= 0x80) {
            // A double-byte character is one "?", not two.
            if (text::isLeadByte(c) && i + 1 < cp932.size())
                ++i;
            word += '?';
            continue;
        }
        word += static_cast<char>(c);
    }
    // A word made only of blanks or control bytes ends up empty and is written as "-".
    return fieldOrDash(word);
}

std::string jarlLogSheetLine(const CQso& q)
{
    // A QSO is a dupe when its memo begins with kDupeMarker; a dupe scores 0 and never writes its
    // multiplier.
    const bool dupe = std::string_view(q.memo).starts_with(kDupeMarker);
    // Negative points are written as 0.
    const int points = dupe ? 0 : std::max(q.points, 0);
    // Date and time are written as the QSO holds them; writeJarlLog's header says whether they are
    // JST or UTC.
    std::string line = formats::cformat("%04d-%02d-%02d %02d:%02d ", q.year(), q.month(), q.day(),
                                        q.hour(), q.minute());
    // An unknown band, or a mode outside the kModeTexts range, still writes a "-" so the field is
    // present.
    line += fieldOrDash(isRealBand(q.band) ? kBandTexts[static_cast<std::size_t>(q.band)] : "");
    line += ' ';
    line += fieldOrDash(q.mode >= 0 && q.mode < kModeCount ? kModeTexts[static_cast<std::size_t>(q.mode)]
                                                            : "");
    line += ' ' + jarlLogWord(q.callsign);
    line += ' ' + std::to_string(q.sentRst);
    line += ' ' + jarlLogWord(q.sentNumber);
    line += ' ' + std::to_string(q.receivedRst);
    line += ' ' + jarlLogWord(q.receivedNumber);
    // Written only where the multiplier was new, so a reader can count the
    // multipliers by counting these; the leading zeros are part of the code.
    if (q.newMulti1 > 0 && !dupe && !q.multi1.empty())
        line += ' ' + jarlLogWord(q.multi1);
    // Points come last, so a line has ten words, or eleven when the multiplier word is present.
    line += ' ' + std::to_string(points);
    return line;
}

std::vector<std::string> jarlSummaryProblems(const JarlSummary& s)
{
    std::vector<std::string> problems;
    // Reads each tag's member through its pointer and reports the first character CP932 cannot
    // hold, so each field gives at most one message.
    auto check = [&problems](const SummaryTag& t, const JarlSummary& from) {
        const std::string bad = text::firstCharacterOutsideCp932(from.*t.value);
        if (!bad.empty())
            problems.push_back(std::string(t.label) + "の「" + bad +
                               "」はシフトJIS (CP932) にない文字なので書き出せません。");
    };
    // TOTALSCORE and FDCOEFF are numbers, so only the three text tables are walked.
    for (const SummaryTag& t : kTextTagsBeforeScore)
        check(t, s);
    for (const SummaryTag& t : kTextTagsAfterScore)
        check(t, s);
    for (const SummaryTag& t : kTextTagsAfterCoefficient)
        check(t, s);
    return problems;
}

std::vector<std::string> jarlLogSheetProblems(QsoSpan qsos)
{
    struct Word {
        const char* label;
        std::string CQso::*field;
    };
    // Only these three free-text words are compared; the other fields come from tables or
    // integers.
    static constexpr Word kWords[] = {{"コールサイン", &CQso::callsign},
                                      {"送信ナンバー", &CQso::sentNumber},
                                      {"受信ナンバー", &CQso::receivedNumber}};
    std::vector<std::string> problems;
    // Rows count from 1 in span order, which is the QSO's position in the log.
    std::size_t row = 0;
    for (const auto& q : qsos) {
        ++row;
        for (const Word& w : kWords) {
            const std::string& typed = (*q).*w.field;
            const std::string written = jarlLogWord(typed);
            // A word that jarlLogWord leaves unchanged is already plain non-blank ASCII. Any
            // difference means blanks were dropped, bytes became "?", or an empty word became "-".
            if (written == typed)
                continue;
            // The callsign and the typed word are shown through text::fromCp932, because the QSO
            // fields hold CP932.
            const std::string call = text::fromCp932(q->callsign);
            problems.push_back(
                typed.empty()
                    ? formats::cformat("%zu行目のQSO (%s) の%sが空です (「-」と書き出します)。", row,
                                       call.c_str(), w.label)
                    : formats::cformat("%zu行目のQSO (%s) の%s「%s」は「%s」と書き出します。", row,
                                       call.c_str(), w.label, text::fromCp932(typed).c_str(),
                                       written.c_str()));
            // At most one message per QSO: the first word that differs ends that row's check.
            break;
        }
    }
    return problems;
}

std::string writeJarlLog(QsoSpan qsos, const JarlSummary& summary, bool utcLog)
{
    const bool checkLog = summary.isCheckLog();
    std::string sheet = "<SUMMARYSHEET VERSION=R2.1>\n";
    for (const SummaryTag& t : kTextTagsBeforeScore) {
        std::string value = summary.*t.value;
        // A check log writes CHECKLOG whatever category was typed.
        if (t.value == &JarlSummary::categoryCode && checkLog)
            value = kJarlCheckLogCode;
        // OPCALLSIGN is left out when sameCall finds the same base call as CALLSIGN; an empty one
        // is left out anyway by tagLine.
        if (t.value == &JarlSummary::opCallsign && sameCall(value, summary.callsign))
            continue;
        tagLine(sheet, t.tag, value, t.multiLine);
    }
    // A check log's total is 0, and a negative total is written as 0.
    tagLine(sheet, "TOTALSCORE", std::to_string(checkLog ? 0 : std::max<std::int64_t>(summary.totalScore, 0)),
            false);
    for (const SummaryTag& t : kTextTagsAfterScore)
        tagLine(sheet, t.tag, summary.*t.value, t.multiLine);
    if (summary.fdCoefficient)
        tagLine(sheet, "FDCOEFF", std::to_string(std::max(*summary.fdCoefficient, 1)), false);
    for (const SummaryTag& t : kTextTagsAfterCoefficient)
        tagLine(sheet, t.tag, summary.*t.value, t.multiLine);
    sheet += "</SUMMARYSHEET>\n";

    // Only the summary sheet is converted from UTF-8; the log-sheet lines appended after it never
    // go through toCp932.
    std::string out = text::toCp932(sheet);
    out += "<LOGSHEET TYPE=" + std::string(kProgramName) + ">\n";
    out += utcLog ? kJarlLogSheetHeaderUtc : kJarlLogSheetHeaderJst;
    out += '\n';
    for (const auto& q : qsos) {
        out += jarlLogSheetLine(*q);
        out += '\n';
    }
    out += "</LOGSHEET>\n";
    // Every LF, including those kept inside multi-line tags, becomes CR LF in this one pass.
    return formats::toCrLf(out);
}

} // namespace hanto
