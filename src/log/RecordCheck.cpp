/*
 * Validates QSO records, both as built CQso objects and as comma-separated text lines.
 * checkedQsoLine splits a line into sixteen comma-ended fields plus a memo and parses the number
 * fields with numberOf. It refuses values outside 32 bits, builds the CQso, then passes it to
 * recordProblem, which checks the callsign and each numeric field against its range and returns
 * the first problem. recordOfLine is separate: it strips a record command word from a network line
 * and returns the record text after it.
 */
#include "log/RecordCheck.h"

#include "log/QsoCodes.h"
#include "text/Cp932.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace hanto {
namespace {

// The callsign limit counts bytes, and the memo keeps at most 63 bytes.
constexpr std::size_t kCallsignMax = 12;
constexpr std::size_t kNumberFields = 16;
constexpr std::size_t kMemoKept = 63;

bool isCallsignCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

// Empty when low <= value <= high; otherwise a message naming the field, the value and both
// bounds.
std::string inRange(const char* field, long long value, long long low, long long high)
{
    if (value >= low && value <= high)
        return {};
    return std::string(field) + " " + std::to_string(value) + " は範囲 (" + std::to_string(low) + "〜" +
           std::to_string(high) + ") の外です";
}

// A decimal number filling the whole field, with an optional minus sign.
std::optional<long long> numberOf(std::string_view field)
{
    long long value = 0;
    const char* end = field.data() + field.size();
    auto [at, error] = std::from_chars(field.data(), end, value);
    // An empty field, trailing characters such as "12a", or a leading '+' or space are refused
    // whatever from_chars reported. A number too long for long long has still consumed the whole
    // field, so it gets clamped below and the 32-bit check then refuses it.
    if (field.empty() || at != end)
        return std::nullopt;
    // Too many digits for any field: as far out of range as can be.
    if (error == std::errc::result_out_of_range)
        return field.front() == '-' ? std::numeric_limits<long long>::min()
                                    : std::numeric_limits<long long>::max();
    if (error != std::errc())
        return std::nullopt;
    return value;
}

} // namespace

std::string recordProblem(const CQso& q)
{
    // Checks run in order and only the first failure is reported: the callsign first, then each
    // range in table order.
    if (q.callsign.empty())
        return "コールサインがありません";
    // The callsign bytes are converted with text::fromCp932 so the message is UTF-8.
    if (q.callsign.size() > kCallsignMax)
        return "コールサイン \"" + text::fromCp932(q.callsign) + "\" が長すぎます";
    // Lower-case letters pass as well as upper-case ones.
    for (char c : q.callsign)
        if (!isCallsignCharacter(c))
            return "コールサイン \"" + text::fromCp932(q.callsign) + "\" に使えない文字があります";
    struct Range {
        const char* field;
        long long value;
        long long low;
        long long high;
    };
    // Band 16, the totals slot kSumSlot, is refused here because the high bound is kBandCount - 1
    // = 15.
    const Range ranges[] = {
        {"時刻", q.time, 0, std::numeric_limits<std::int32_t>::max()},
        {"ﾊﾞﾝﾄﾞ", q.band, 0, kBandCount - 1},
        {"ﾓｰﾄﾞ", q.mode, 0, kModeCount - 1},
        {"ﾊﾟﾜｰ", q.power, 0, kPowerCount - 1},
        {"得点", q.points, 0, 255},
        {"TX#", q.txNumber, 0, 255},
        {"ﾏﾙﾁ1の新規ﾌﾗｸﾞ", q.newMulti1, 0, 1},
        {"ﾏﾙﾁ2の新規ﾌﾗｸﾞ", q.newMulti2, 0, 1},
        {"送信RST", q.sentRst, std::numeric_limits<std::int16_t>::min(),
         std::numeric_limits<std::int16_t>::max()},
        {"受信RST", q.receivedRst, std::numeric_limits<std::int16_t>::min(),
         std::numeric_limits<std::int16_t>::max()},
    };
    for (const Range& r : ranges)
        if (std::string problem = inRange(r.field, r.value, r.low, r.high); !problem.empty())
            return problem;
    return {};
}

std::optional<CQso> checkedQsoLine(std::string_view line, std::string* why)
{
    auto refuse = [why](std::string reason) -> std::optional<CQso> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    // Trailing CR and LF in any mix are dropped so they never reach the memo.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    std::string_view fields[kNumberFields];
    std::size_t pos = 0;
    // Each of the sixteen fields must end in a comma; a line with only 15 commas is refused with
    // the count 15.
    for (std::size_t i = 0; i < kNumberFields; ++i) {
        const std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos)
            return refuse("フィールドが足りません (カンマ " + std::to_string(i) + " 個、16 個以上必要)");
        fields[i] = line.substr(pos, comma - pos);
        pos = comma + 1;
    }
    // Number fields by their place in the line.
    const std::size_t numeric[] = {0, 2, 4, 7, 9, 10, 11, 12, 13, 14};
    // Positions outside `numeric` (1, 3, 5, 6, 8, 15) stay text; their slots here stay 0 and are
    // never read.
    long long values[kNumberFields] = {};
    for (std::size_t i : numeric) {
        auto value = numberOf(fields[i]);
        if (!value)
            return refuse("フィールド " + std::to_string(i + 1) + " \"" + std::string(fields[i]) +
                          "\" が数値ではありません");
        values[i] = *value;
    }
    // Beyond any field's range: refused by recordProblem after narrowing
    // would hide it, so it is refused here.
    for (std::size_t i : numeric)
        if (values[i] < std::numeric_limits<std::int32_t>::min() ||
            values[i] > std::numeric_limits<std::int32_t>::max())
            return refuse("フィールド " + std::to_string(i + 1) + " \"" + std::string(fields[i]) +
                          "\" が大きすぎます");
    // pos is just past the sixteenth comma, so the memo keeps any further commas; a longer memo is
    // cut to 63 bytes, not refused.
    std::string memo(line.substr(pos));
    if (memo.size() > kMemoKept)
        memo.resize(kMemoKept);
    // Every value passed the 32-bit check above, so this narrowing cannot change it.
    auto as = [&values](std::size_t i) { return static_cast<int>(values[i]); };
    CQso q(values[0], std::string(fields[1]), as(2), std::string(fields[3]), as(4),
           std::string(fields[5]), std::string(fields[6]), as(7), std::string(fields[8]), as(9),
           as(10), as(11), as(12), as(13), as(14), std::string(fields[15]), std::move(memo));
    // The built record still gets the full checks; a negative time, for example, passes the 32-bit
    // check but is refused here.
    if (std::string problem = recordProblem(q); !problem.empty())
        return refuse(std::move(problem));
    return q;
}

std::optional<std::string_view> recordOfLine(std::string_view line)
{
    // Spaces before the command word are skipped.
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    // The command word alone is a record command with an empty record.
    auto after = [&line](std::string_view command) -> std::optional<std::string_view> {
        // The command must be followed by a space or by the end, so "Q:x" is no record command;
        // exactly one space after the command is removed.
        if (!line.starts_with(command) || (line.size() > command.size() && line[command.size()] != ' '))
            return std::nullopt;
        std::string_view rest = line.substr(command.size());
        if (!rest.empty())
            rest.remove_prefix(1);
        return rest;
    };
    for (std::string_view command : {"Q:", "A:", "B:", "D:", "L:"})
        if (auto rest = after(command))
            return rest;
    // "Q2:" cannot match in the loop above, since its second byte is '2', not ':'.
    auto rest = after("Q2:");
    if (!rest)
        return std::nullopt;
    // For Q2 the target user number is skipped along with the spaces around it: "Q2: 12 rec" gives
    // "rec", and "Q2:" alone gives an empty record.
    while (!rest->empty() && rest->front() == ' ')
        rest->remove_prefix(1);
    while (!rest->empty() && rest->front() >= '0' && rest->front() <= '9')
        rest->remove_prefix(1);
    if (!rest->empty() && rest->front() == ' ')
        rest->remove_prefix(1);
    return rest;
}

} // namespace hanto
