#include "log/LogFormatDetect.h"

#include "platform/Host.h"
#include "log/BinaryLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace hanto {
namespace {

using namespace binlayout;

std::uint8_t at(std::string_view b, std::size_t i) { return static_cast<std::uint8_t>(b[i]); }

bool zoneBytesMatch(std::string_view b)
{
    return (at(b, 83) == 0x00 && at(b, 84) == 0x00) || (at(b, 83) == 0xFF && at(b, 84) == 0xFF);
}

// The header this program writes for a log whose station callsign is empty:
// the usual test cannot see it (its first callsign byte is 0), so look at what
// our writer guarantees instead: whole records, an empty callsign field with
// zeros behind it, a contest name that fits its field and a sane version.
bool isOwnHeaderWithoutCallsign(std::string_view b)
{
    if (b.size() % kRecordSize != 0 || at(b, kStationCallsign) != 0)
        return false;
    for (std::size_t i = kStationCallsign + 1; i <= kStationCallsign + kCallsignCap; ++i)
        if (at(b, i) != 0)
            return false;
    if (at(b, kContestName) > kMemoCap)
        return false;
    double version;
    std::memcpy(&version, b.data() + kVersion, sizeof version);
    return std::isfinite(version) && version > 0.0 && version < 1000.0;
}

std::string_view firstLine(std::string_view b, std::size_t& next)
{
    std::size_t limit = std::min<std::size_t>(b.size(), 255);
    std::size_t end = b.substr(0, limit).find('\n');
    if (end == std::string_view::npos) {
        next = limit;
        return b.substr(0, limit);
    }
    next = end + 1;
    return b.substr(0, end + 1);
}

bool endsWithZlo(std::string_view name)
{
    return name.size() >= 4 && strncasecmp(name.data() + name.size() - 4, ".ZLO", 4) == 0;
}

bool isAdifNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_';
}

bool isAdifBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t skipAdifBlanks(std::string_view b, std::size_t p)
{
    while (p < b.size() && isAdifBlank(b[p]))
        ++p;
    return p;
}

// "<EOH>", "<EOR>" or a field "<NAME:LENGTH>" / "<NAME:LENGTH:TYPE>" at `at`.
bool isAdifTagAt(std::string_view b, std::size_t at)
{
    if (at >= b.size() || b[at] != '<')
        return false;
    std::size_t p = at + 1;
    while (p < b.size() && p - at <= 128 && isAdifNameChar(b[p]))
        ++p;
    std::size_t nameLength = p - at - 1;
    if (nameLength == 0 || p >= b.size())
        return false;
    if (b[p] == '>')
        return nameLength == 3 && (strncasecmp(b.data() + at + 1, "EOH", 3) == 0 ||
                                   strncasecmp(b.data() + at + 1, "EOR", 3) == 0);
    if (b[p] != ':')
        return false;
    std::size_t digits = ++p;
    while (p < b.size() && p - digits < 10 && b[p] >= '0' && b[p] <= '9')
        ++p;
    if (p == digits)
        return false;
    if (p < b.size() && b[p] == ':') {
        std::size_t type = ++p;
        while (p < b.size() && p - type < 8 && isAdifNameChar(b[p]))
            ++p;
    }
    return p < b.size() && b[p] == '>';
}

// Where "<EOH>" begins, looked for in the first part of the file only: a
// header is a few lines of text and tags.
std::size_t findAdifHeaderEnd(std::string_view b, std::size_t from)
{
    constexpr std::size_t kHeaderLimit = 64 * 1024;
    std::size_t limit = std::min(b.size(), kHeaderLimit);
    for (std::size_t p = from; p + 5 <= limit; ++p)
        if (b[p] == '<' && b[p + 4] == '>' && strncasecmp(b.data() + p + 1, "EOH", 3) == 0)
            return p;
    return std::string_view::npos;
}

} // namespace

bool looksLikeAdif(std::string_view b)
{
    std::size_t p = 0;
    if (b.starts_with("\xEF\xBB\xBF"))
        p = 3;
    p = skipAdifBlanks(b, p);
    if (p < b.size() && b[p] == '<')
        return isAdifTagAt(b, p);
    // A free-text header. The first lines of the zLog texts are not one, even
    // when a memo further down happens to hold "<EOH>".
    std::string_view text = b.substr(p);
    if (text.starts_with("zLog for Windows ") || text.starts_with("mon "))
        return false;
    std::size_t end = findAdifHeaderEnd(b, p);
    if (end == std::string_view::npos)
        return false;
    std::size_t next = skipAdifBlanks(b, end + 5);
    return next == b.size() || isAdifTagAt(b, next);
}

int detectLogFormat(std::string_view bytes, std::string_view fileName, Host& host)
{
    std::string_view head = bytes.substr(0, std::min<std::size_t>(bytes.size(), kRecordSize));
    if (head.size() < 4) {
        host.messageBox("ﾌｧｲﾙが短すぎます。");
        return kFormatUnreadable;
    }
    if (head.size() == kRecordSize && zoneBytesMatch(head)) {
        std::uint8_t len = at(head, kStationCallsign);
        std::uint8_t first = at(head, kStationCallsign + 1);
        if (len <= kCallsignCap && first >= '0' && first <= 'z')
            return kFormatZlogBinary;
        if (isOwnHeaderWithoutCallsign(bytes))
            return kFormatZlogBinary;
    }
    if (looksLikeAdif(bytes))
        return kFormatAdif;
    std::size_t pos = 0;
    std::string_view line = firstLine(bytes, pos);
    if (line.starts_with("zLog for Windows "))
        return kFormatZlogWinText;
    if (line.starts_with("mon "))
        return kFormatZlogDosText;
    std::string_view content = line;
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
        content.remove_suffix(1);
    if (!content.empty() && std::count(content.begin(), content.end(), ',') >= 10)
        return kFormatCommaSeparated;
    while (line.starts_with(";")) {
        if (pos >= bytes.size())
            return kFormatUnreadable;
        std::size_t next = 0;
        line = firstLine(bytes.substr(pos), next);
        pos += next;
    }
    // Cabrillo 3.0 writes the same QSO lines as 2.0.
    if (line.starts_with("START-OF-LOG: 2.0") || line.starts_with("START-OF-LOG: 3.0"))
        return kFormatCabrillo;
    if (endsWithZlo(fileName)) {
        host.messageBox("一応zLogバイナリファイルとして読み込みます。");
        return kFormatZlogBinary;
    }
    host.messageBox("ﾌｧｲﾙの形式が不明です。");
    return kFormatUnreadable;
}

} // namespace hanto
