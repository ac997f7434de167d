#include "formats/AdifReader.h"

#include "formats/AdifFields.h"
#include "formats/ReaderFields.h"
#include "formats/TextInput.h"
#include "log/QsoCodes.h"
#include "text/Cp932.h"

#include <array>
#include <cstring>
#include <optional>

namespace hanto {
namespace {

using namespace formats;

// Longer texts are cut like the lines of the text logs are.
constexpr std::size_t kMaxTextBytes = kMaxLineBytes;
constexpr std::size_t kMaxNameBytes = 128;
constexpr std::size_t kMaxTypeBytes = 8;

// Tag names hold only letters, digits and '_', where setting bit 5 folds case.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---- the tags -------------------------------------------------------------

struct Tag {
    enum Kind { Data, EndOfRecord, EndOfHeader, WithoutLength } kind = Data;
    std::string_view name;
    std::string_view value;
    // The value's length does not fit the file: it runs past the end, or over
    // the end of the record.
    bool damaged = false;
};

// "<EOR>" or "<EOH>" in any case at `at`.
bool isEndMarker(std::string_view data, std::size_t at)
{
    if (data.size() - at < 5 || data[at] != '<' || data[at + 4] != '>')
        return false;
    std::string_view name = data.substr(at + 1, 3);
    return sameName(name, "EOR") || sameName(name, "EOH");
}

// The first end marker that begins in [from, to), npos when none.
std::size_t findEndMarker(std::string_view data, std::size_t from, std::size_t to)
{
    while (from < to) {
        const void* hit = std::memchr(data.data() + from, '<', to - from);
        if (!hit)
            return std::string_view::npos;
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data.data());
        if (isEndMarker(data, at))
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// Walks the tags of a file. Text between tags, and a '<' that opens nothing
// well formed, are skipped. Lengths are trusted only as far as the file
// allows: a value that runs past the end of the file, or over an <EOR> or
// <EOH>, is reported damaged and the walk goes on from that marker, so one
// wrong length costs one record and not the rest of the file.
class TagScanner {
public:
    explicit TagScanner(std::string_view data) : data_(data) {}

    bool next(Tag& tag)
    {
        while (pos_ < data_.size()) {
            std::size_t open = data_.find('<', pos_);
            if (open == std::string_view::npos)
                break;
            if (readTag(open, tag))
                return true;
            pos_ = open + 1;
        }
        pos_ = data_.size();
        return false;
    }

private:
    bool readTag(std::size_t open, Tag& tag)
    {
        const std::size_t size = data_.size();
        std::size_t p = open + 1;
        while (p < size && p - open - 1 < kMaxNameBytes && isNameChar(data_[p]))
            ++p;
        if (p == open + 1 || p >= size)
            return false;
        tag = Tag{};
        tag.name = data_.substr(open + 1, p - open - 1);
        if (data_[p] == '>') {
            pos_ = p + 1;
            tag.kind = sameName(tag.name, "EOR")   ? Tag::EndOfRecord
                       : sameName(tag.name, "EOH") ? Tag::EndOfHeader
                                                   : Tag::WithoutLength;
            return true;
        }
        if (data_[p] != ':')
            return false;
        std::size_t length = 0;
        std::size_t digits = ++p;
        for (; p < size && isDigit(data_[p]); ++p)
            length = length > size ? length : length * 10 + static_cast<std::size_t>(data_[p] - '0');
        if (p == digits)
            return false;
        if (p < size && data_[p] == ':') {
            std::size_t type = ++p;
            while (p < size && p - type < kMaxTypeBytes && isNameChar(data_[p]))
                ++p;
        }
        if (p >= size || data_[p] != '>')
            return false;
        return readValue(p + 1, length, tag);
    }

    bool readValue(std::size_t start, std::size_t length, Tag& tag)
    {
        const std::size_t size = data_.size();
        const bool fits = length <= size - start;
        const std::size_t end = fits ? start + length : size;
        std::size_t marker = findEndMarker(data_, start, end);
        if (marker != std::string_view::npos) {
            tag.damaged = true;
            pos_ = marker;
        } else if (!fits) {
            tag.damaged = true;
            pos_ = size;
        } else {
            tag.value = data_.substr(start, length);
            pos_ = end;
        }
        return true;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
};

// ---- the fields the log keeps ------------------------------------------

enum Field : std::size_t {
    kCall, kQsoDate, kTimeOn, kBand, kFreq, kMode, kRstSent, kRstRcvd, kStxString,
    kSrxString, kStx, kSrx, kOperator, kComment, kStationCallsign, kContestId, kFieldCount
};

constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "CALL", "QSO_DATE", "TIME_ON", "BAND", "FREQ", "MODE", "RST_SENT", "RST_RCVD",
    "STX_STRING", "SRX_STRING", "STX", "SRX", "OPERATOR", "COMMENT", "STATION_CALLSIGN",
    "CONTEST_ID"};

struct Record {
    std::array<std::string_view, kFieldCount> values{};
    std::array<bool, kFieldCount> present{};
    bool any = false;       // some tag since the last record ended
    bool damaged = false;

    void set(std::string_view name, std::string_view value)
    {
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            if (sameName(kFieldNames[i], name)) {
                values[i] = value;
                present[i] = true;
                return;
            }
        }
    }
    std::string_view get(Field f) const { return values[f]; }
    bool has(Field f) const { return present[f]; }
};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlankChar(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1
                                       : (c >= 0xE0 && c <= 0xEF)   ? 2
                                       : (c >= 0xF0 && c <= 0xF4)   ? 3
                                                                    : 99;
        if (extra == 99 || s.size() - i <= extra)
            return extra == 0;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// Texts of current loggers are UTF-8; a text that is not (older Japanese
// loggers) is taken as the CP932 it then most likely is. Control characters
// become blanks: a line break inside a memo would break every text export.
std::string logText(std::string_view value)
{
    std::string s = isUtf8(value) ? text::toCp932(value) : std::string(value);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    if (s.size() > kMaxTextBytes)
        s.resize(text::fitLength(s, kMaxTextBytes));
    return s;
}

bool digitsOnly(std::string_view s)
{
    for (char c : s)
        if (!isDigit(c))
            return false;
    return !s.empty();
}

int number(std::string_view digits) { return integerOf(digits); }

// QSO_DATE "YYYYMMDD" (1930 or later, as ADIF has it) and TIME_ON "HHMM" or
// "HHMMSS", as seconds of UTC.
std::optional<std::int64_t> utcSeconds(std::string_view date, std::string_view time)
{
    if (date.size() != 8 || !digitsOnly(date) || (time.size() != 4 && time.size() != 6) ||
        !digitsOnly(time))
        return std::nullopt;
    adif::Calendar c;
    c.year = number(date.substr(0, 4));
    c.month = number(date.substr(4, 2));
    c.day = number(date.substr(6, 2));
    c.hour = number(time.substr(0, 2));
    c.minute = number(time.substr(2, 2));
    c.second = time.size() == 6 ? number(time.substr(4, 2)) : 0;
    if (c.year < 1930 || c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 ||
        c.minute > 59 || c.second > 59)
        return std::nullopt;
    std::int64_t seconds = adif::secondsOf(c);
    // A day the month does not have (February 30th) comes back as another date.
    adif::Calendar back = adif::calendarOf(seconds);
    if (back.month != c.month || back.day != c.day)
        return std::nullopt;
    return seconds;
}

bool isCallsign(std::string_view call)
{
    if (call.empty())
        return false;
    for (char c : call)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return false;
    return true;
}

int bandOf(const Record& r)
{
    int band = adif::bandOfName(trimmed(r.get(kBand)));
    if (band >= 0 || !r.has(kFreq))
        return band;
    double megahertz = 0;
    if (!FieldScanner(trimmed(r.get(kFreq))).decimal(megahertz).ok())
        return -1;
    return adif::bandOfFrequency(megahertz);
}

// The exchange: the text form, else the serial number form.
std::string exchange(const Record& r, Field text, Field serial)
{
    return logText(r.has(text) ? r.get(text) : trimmed(r.get(serial)));
}

std::optional<CQso> qsoOf(const Record& r, bool utcLog)
{
    std::string_view call = trimmed(r.get(kCall));
    if (!isCallsign(call))
        return std::nullopt;
    auto utc = utcSeconds(trimmed(r.get(kQsoDate)), trimmed(r.get(kTimeOn)));
    if (!utc)
        return std::nullopt;
    std::int64_t time = utcLog ? *utc : *utc + adif::kJstOffsetSeconds;
    std::string sent = exchange(r, kStxString, kStx);
    int power = powerFromText(powerLetterOfNumber(sent));
    return CQso(time, logText(call), clampField(integerOf(r.get(kRstSent))), std::move(sent),
                clampField(integerOf(r.get(kRstRcvd))), exchange(r, kSrxString, kSrx),
                std::string(), 0, std::string(), 0, bandOf(r),
                adif::modeOfName(trimmed(r.get(kMode))), power, 1, 0, logText(r.get(kOperator)),
                logText(r.get(kComment)));
}

class RecordCollector {
public:
    RecordCollector(TextLogHeader& out, const QsoSink& add, bool utcLog)
        : out_(out), add_(add), utcLog_(utcLog) {}

    void take(const Tag& tag)
    {
        switch (tag.kind) {
        case Tag::EndOfHeader: record_ = Record{}; break;   // what came before was the header
        case Tag::EndOfRecord: finish(); break;
        case Tag::WithoutLength: record_.any = true; break;   // carries nothing we can trust
        case Tag::Data:
            record_.any = true;
            if (tag.damaged)
                record_.damaged = true;
            else
                record_.set(tag.name, tag.value);
            break;
        }
    }

    void finish()
    {
        if (record_.any) {
            std::optional<CQso> q;
            if (!record_.damaged)
                q = qsoOf(record_, utcLog_);
            if (q)
                keep(std::move(*q));
            else
                ++out_.unreadable;
        }
        record_ = Record{};
    }

private:
    void keep(CQso&& q)
    {
        add_(std::move(q));
        if (auto station = trimmed(record_.get(kStationCallsign)); !station.empty())
            out_.stationCallsign = logText(station);
        if (auto contest = trimmed(record_.get(kContestId)); !contest.empty())
            out_.contestName = logText(contest);
    }

    TextLogHeader& out_;
    const QsoSink& add_;
    bool utcLog_;
    Record record_;
};

} // namespace

TextLogHeader readAdifLog(std::string_view bytes, bool utcLog, const QsoSink& add)
{
    TextLogHeader read;
    RecordCollector records(read, add, utcLog);
    TagScanner scanner(bytes);
    Tag tag;
    while (scanner.next(tag))
        records.take(tag);
    // The last record may lack its <EOR>; it counts when it is whole otherwise.
    records.finish();
    return read;
}

} // namespace hanto
