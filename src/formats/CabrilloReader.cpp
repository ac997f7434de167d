// The Cabrillo reader: "QSO:" lines become QSOs; the station callsign and the
// contest name come from the header lines.
#include "formats/LogReaders.h"

#include "formats/AdifFields.h"
#include "formats/TextInput.h"
#include "log/QsoCodes.h"

#include <array>

namespace hanto {
namespace {

using namespace formats;

struct BandEdge {
    double below;
    const char* band;
};

// Microwave frequencies are in GHz, 50 to 432 in MHz, HF in kHz.
constexpr std::array<BandEdge, 15> kBandEdges = {{
    {2.3, "1200"}, {5.7, "2400"}, {10, "5600"}, {50, "10G"}, {144, "50"},
    {432, "144"}, {1800, "430"}, {3500, "1.9"}, {7000, "3.5"}, {10000, "7"},
    {14000, "10"}, {18000, "14"}, {21000, "18"}, {24000, "21"}, {28000, "24"},
}};

struct ModeName {
    std::string_view cabrillo;
    const char* mode;
};
constexpr std::array<ModeName, 4> kModes = {{{"CW", "CW"}, {"PH", "SSB"}, {"FM", "FM"},
                                             {"RY", "RTTY"}}};

const char* modeOf(std::string_view cabrillo)
{
    for (const auto& m : kModes)
        if (m.cabrillo == cabrillo)
            return m.mode;
    return "Other";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr double kHfTopKhz = 29700;

} // namespace

int cabrilloBandOfFrequency(double f)
{
    // Cabrillo 3.0 logs may give VHF and up in kHz too (50125, 144200).
    if (f > kHfTopKhz) {
        if (int band = adif::bandOfFrequency(f / 1000.0); band >= 0)
            return band;
    }
    for (const auto& edge : kBandEdges)
        if (f < edge.below)
            return bandFromText(edge.band);
    return bandFromText("28");
}

std::optional<CQso> parseCabrilloQsoLine(std::string_view line)
{
    if (!line.starts_with("QSO: "))
        return std::nullopt;
    double frequency = 0;
    std::string mode, ownCall, sentExchange, callsign, receivedExchange;
    int year = 0, month = 0, day = 0, hhmm = 0, sentRst = 0, receivedRst = 0, tx = 0;
    FieldScanner s(line, 5);
    bool haveFrequency = s.decimal(frequency).ok();
    // Cabrillo 3.0 names the microwave bands "1.2G", "2.3G" ...: GHz, as the
    // bare numbers of 2.0 are.
    if (haveFrequency && s.position() < line.size() &&
        (line[s.position()] == 'G' || line[s.position()] == 'g'))
        s.literal(line[s.position()]);
    // Our own writer leaves the mode column blank for modes Cabrillo has no
    // name for; a date where the mode should be means exactly that.
    std::size_t next = s.peekNonBlank();
    if (!(next < line.size() && isDigit(line[next])))
        s.word(mode);
    s.integer(year, 4).literal('-').integer(month, 2).literal('-').integer(day, 2);
    s.integer(hhmm, 4).word(ownCall).integer(sentRst).word(sentExchange).word(callsign);
    s.integer(receivedRst).word(receivedExchange).integer(tx);

    CQso q(clampField(year), clampField(month), clampField(day), clampField(hhmm),
           std::move(callsign), sentRst, std::move(sentExchange), receivedRst,
           std::move(receivedExchange), std::string(), std::string(), "", modeOf(mode), "P", 1,
           tx, std::string(), std::string());
    // An unreadable frequency leaves the band unknown rather than guessing one.
    q.band = haveFrequency ? cabrilloBandOfFrequency(frequency) : -1;
    return q;
}

TextLogHeader readCabrilloLog(std::string_view bytes, const QsoSink& add)
{
    TextLogHeader header;
    TextLines lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
        if (auto q = parseCabrilloQsoLine(line))
            add(std::move(*q));
        else if (line.starts_with("CALLSIGN: "))
            header.stationCallsign.emplace(line.substr(10));
        else if (line.starts_with("CONTEST: "))
            header.contestName.emplace(line.substr(9));
    }
    return header;
}

} // namespace hanto
