/*
 * Converts header and QSO values to and from the fixed-size little-endian records laid out in
 * binlayout. Writers fill a whole Record: each string gets a length byte, its text cut to fit, and
 * zero padding. Readers first copy the given bytes into a zeroed Record, so short or damaged input
 * decodes to zeros instead of reading out of range. Times are stored as a double count of days
 * (seconds / 86400 plus kDaysTo1970) and read back as whole seconds.
 */
#include "log/BinaryLog.h"

#include "text/Cp932.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hanto {
namespace {

using namespace binlayout;

void putString(Record& r, std::size_t at, std::size_t capacity, std::string_view s)
{
    // The rest of the field is zeroed because encodeHeader writes over a stored image, and old
    // bytes past the new length would otherwise remain.
    std::size_t n = text::fitLength(s, capacity);
    r[at] = static_cast<std::uint8_t>(n);
    std::memcpy(&r[at + 1], s.data(), n);
    std::memset(&r[at + 1 + n], 0, capacity - n);
}

void putU16(Record& r, std::size_t at, int v)
{
    // Low byte first, so -1 is written as FF FF and s16 reads it back as -1.
    r[at] = static_cast<std::uint8_t>(v & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void putDouble(Record& r, std::size_t at, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Stores the double's bit pattern low byte first, whatever the host's byte order.
    for (int i = 0; i < 8; ++i)
        r[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// A record read into a full zeroed buffer, so every field access is in bounds.
struct Reader {
    Record r{};
    explicit Reader(std::string_view bytes)
    {
        std::memcpy(r.data(), bytes.data(), std::min(bytes.size(), r.size()));
    }
    std::string str(std::size_t at, std::size_t capacity) const
    {
        // A length byte larger than the field, as in damaged data, is clamped to the capacity.
        std::size_t n = std::min<std::size_t>(r[at], capacity);
        return std::string(reinterpret_cast<const char*>(&r[at + 1]), n);
    }
    int s16(std::size_t at) const
    {
        // Sign-extends, so FF FF reads as -1.
        return static_cast<std::int16_t>(r[at] | (r[at + 1] << 8));
    }
    int u8(std::size_t at) const { return r[at]; }
    int s8(std::size_t at) const { return static_cast<std::int8_t>(r[at]); }
    double dbl(std::size_t at) const
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(r[at + i]) << (8 * i);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A C string inside the field (stops at the first NUL).
    std::string cString(std::size_t at, std::size_t size) const
    {
        const char* p = reinterpret_cast<const char*>(&r[at]);
        return std::string(p, strnlen(p, size));
    }
};

std::int64_t secondsFromDays(double days)
{
    // For example, kDaysTo1970 + 1.5 days gives 129600.001 and floors to 129600. The added
    // thousandth keeps a time stored a hair below a whole second from flooring one second low.
    double s = (days - kDaysTo1970) * 86400.0 + 0.001;
    // Garbage in a damaged file must not turn into undefined conversions.
    if (!std::isfinite(s) || s > 9.0e15 || s < -9.0e15)
        return 0;
    // Down, not toward zero: before 1970 truncation would add a second on every
    // save and turn the unset time -1 into 0.
    return static_cast<std::int64_t>(std::floor(s));
}

} // namespace

Record encodeHeader(const LogHeader& header)
{
    // Starting from the stored image writes back unchanged every header byte this code does not
    // interpret.
    Record r = header.image;
    putDouble(r, kVersion, header.version);
    putU16(r, kZoneFlag, header.utc ? -1 : 0);
    // Detection knows a header by the byte before the zone flag matching the
    // flag's low byte: a UTC log must pass it as a JST one does.
    r[kZoneFlag - 1] = header.utc ? 0xFF : 0x00;
    putU16(r, kCoefficient, header.coefficient);
    putString(r, kStationCallsign, kCallsignCap, header.stationCallsign);
    putString(r, kContestName, kMemoCap, header.contestName);
    return r;
}

Record encodeQso(const CQso& q)
{
    Record r{};
    // Seconds become days past kDaysTo1970: time 86400 is stored as kDaysTo1970 + 1.
    putDouble(r, kTime, static_cast<double>(q.time) * (1.0 / 86400.0) + kDaysTo1970);
    putString(r, kCallsign, kCallsignCap, q.callsign);
    putString(r, kSentNumber, kNumberCap, q.sentNumber);
    putString(r, kReceivedNumber, kNumberCap, q.receivedNumber);
    putU16(r, kSentRst, q.sentRst);
    putU16(r, kReceivedRst, q.receivedRst);
    r[kMode] = static_cast<std::uint8_t>(q.mode);
    r[kBand] = static_cast<std::uint8_t>(q.band);
    r[kPower] = static_cast<std::uint8_t>(q.power);
    putString(r, kMulti1, kMultiCap, q.multi1);
    putString(r, kMulti2, kMultiCap, q.multi2);
    r[kNewMulti1] = static_cast<std::uint8_t>(q.newMulti1);
    r[kNewMulti2] = static_cast<std::uint8_t>(q.newMulti2);
    r[kPoints] = static_cast<std::uint8_t>(q.points);
    putString(r, kOperator, kOperatorCap, q.operatorName);
    putString(r, kMemo, kMemoCap, q.memo);
    r[kTxNumber] = static_cast<std::uint8_t>(q.txNumber);
    r[kShared] = q.shared ? 1 : 0;
    return r;
}

CQso decodeQso(std::string_view bytes)
{
    Reader in(bytes);
    CQso q(secondsFromDays(in.dbl(kTime)), in.str(kCallsign, kCallsignCap), in.s16(kSentRst),
           in.str(kSentNumber, kNumberCap), in.s16(kReceivedRst),
           in.str(kReceivedNumber, kNumberCap), in.str(kMulti1, kMultiCap), in.u8(kNewMulti1),
           in.str(kMulti2, kMultiCap), in.u8(kNewMulti2), in.u8(kBand), in.u8(kMode),
           in.s8(kPower), in.u8(kPoints), in.u8(kTxNumber), in.str(kOperator, kOperatorCap),
           in.str(kMemo, kMemoCap));
    // Any byte other than exactly 1 reads as not shared.
    q.shared = in.u8(kShared) == 1;
    return q;
}

std::size_t wholeRecordsLength(std::string_view bytes)
{
    if (bytes.size() < kRecordSize)
        return bytes.size();
    // Rounds down to whole records: if kRecordSize is 256, 700 bytes give 512.
    std::size_t end = bytes.size() / kRecordSize * kRecordSize;
    auto blank = [&bytes](std::size_t at) {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + kRecordSize),
                           [](char c) { return c == 0; });
    };
    // The end > kRecordSize test keeps the first record even when it is blank. Trailing blank
    // records are dropped one at a time.
    while (end > kRecordSize && blank(end - kRecordSize))
        end -= kRecordSize;
    return end;
}

bool decodeHeader(std::string_view bytes, LogHeader& header)
{
    Reader in(bytes);
    // The image is taken before the check, so a rejected header still keeps its raw bytes.
    header.image = in.r;
    // Searches from the contest name's length byte to the end of the record, stopping at the first
    // NUL.
    if (in.cString(kContestName, kRecordSize - kContestName).find("ZServer") != std::string::npos)
        return false;
    header.version = in.dbl(kVersion);
    // UTC only when both bytes are FF; any other pair reads as not UTC.
    header.utc = (in.r[kZoneFlag] | (in.r[kZoneFlag + 1] << 8)) == 0xFFFF;
    header.coefficient = in.s16(kCoefficient);
    header.stationCallsign = in.str(kStationCallsign, kCallsignCap);
    header.contestName = in.str(kContestName, kMemoCap);
    return true;
}

std::string encodeBinaryLog(const LogHeader& header, const std::vector<std::unique_ptr<CQso>>& qsos)
{
    std::string out;
    // One record for the header plus one for each QSO.
    out.reserve(kRecordSize * (qsos.size() + 1));
    auto append = [&out](const Record& r) {
        out.append(reinterpret_cast<const char*>(r.data()), r.size());
    };
    append(encodeHeader(header));
    for (const auto& q : qsos)
        append(encodeQso(*q));
    return out;
}

} // namespace hanto
