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

} // namespace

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
    if (line.starts_with("START-OF-LOG: 2.0"))
        return kFormatCabrillo;
    if (endsWithZlo(fileName)) {
        host.messageBox("一応zLogバイナリファイルとして読み込みます。");
        return kFormatZlogBinary;
    }
    host.messageBox("ﾌｧｲﾙの形式が不明です。");
    return kFormatUnreadable;
}

} // namespace hanto
