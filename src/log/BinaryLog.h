#pragma once
// The zLog for Windows binary log: a 256-byte header record and one 256-byte
// record per QSO, little-endian, strings as a length byte plus a fixed field.
#include "log/CQso.h"
#include "log/LogHeader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hanto {

// Field offsets and capacities of a record.
namespace binlayout {
constexpr std::size_t kTime = 0;
constexpr std::size_t kCallsign = 8, kCallsignCap = 12;
constexpr std::size_t kSentNumber = 21, kNumberCap = 30;
constexpr std::size_t kReceivedNumber = 52;
constexpr std::size_t kSentRst = 84, kReceivedRst = 86;
constexpr std::size_t kMode = 92, kBand = 93, kPower = 94;
constexpr std::size_t kMulti1 = 95, kMulti2 = 126, kMultiCap = 30;
constexpr std::size_t kNewMulti1 = 157, kNewMulti2 = 158, kPoints = 159;
constexpr std::size_t kOperator = 160, kOperatorCap = 14;
constexpr std::size_t kMemo = 175, kMemoCap = 64;
constexpr std::size_t kTxNumber = 243;
// The first of the record's unused bytes after the TX number: 1 when the QSO
// has come back from the server (shared with the team), 0 otherwise. Other
// readers of the layout skip it.
constexpr std::size_t kShared = 244;
// Header positions.
constexpr std::size_t kVersion = 0, kStationCallsign = 8, kZoneFlag = 84, kCoefficient = 86,
                      kContestName = 175;
constexpr double kDaysTo1970 = 25569.0;
} // namespace binlayout

using Record = std::array<std::uint8_t, kRecordSize>;

Record encodeHeader(const LogHeader& header);
Record encodeQso(const CQso& qso);
// `bytes` may be shorter than a record (a short final read); missing bytes read as 0.
CQso decodeQso(std::string_view bytes);
// Header values from a header record; false when it carries the "ZServer" mark,
// in which case `header` only takes the image.
bool decodeHeader(std::string_view bytes, LogHeader& header);

// The length of the file's whole records. A crash in the middle of a write can
// leave the last record short, or whole but never filled (zero bytes, which no
// record written here is: its time is never 0.0); such records at the end are
// left out. A file shorter than its header keeps its length.
std::size_t wholeRecordsLength(std::string_view bytes);

// The whole file.
std::string encodeBinaryLog(const LogHeader& header,
                            const std::vector<std::unique_ptr<CQso>>& qsos);

} // namespace hanto
