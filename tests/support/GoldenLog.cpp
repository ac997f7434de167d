/*
 * Builds a fixed log of six QSOs with a filled header and Cabrillo data for the format tests, and
 * finds and reads the fixture files. Each kGolden row goes through makeQso, which turns band, mode
 * and power text into codes and converts the UTF-8 operator and memo to CP932.
 */
#include "GoldenLog.h"

#include "TempDir.h"
#include "log/QsoCodes.h"
#include "text/Cp932.h"

namespace hanto::test {
namespace {

// The rows span two days, several bands, modes, powers and TX numbers, and include empty,
// non-ASCII and bracketed operator and memo fields.
const QsoSpec kGolden[] = {
    {11, 3, 2130, "JA1ABC/1", 599, "10H", 599, "1005H", "1005", 1, "", 0, "7", "CW", "H", 1, 0,
     "", ""},
    {11, 3, 2135, "JH1XYZ", 59, "10H", 59, "100110M", "100110", 0, "AB", 0, "144", "SSB", "M", 1,
     2, "田中", "移動運用 test"},
    {11, 3, 2200, "7K1AAA", 59, "10H", 59, "12L", "12", 1, "X", 1, "2400", "FM", "L", -1, 0,
     "OP1", ""},
    {11, 4, 5, "JA2QRP", 59, "10H", 59, "1203P", "1203", 1, "", 0, "3.5", "AM", "P", 1, 1, "",
     "[QTC1/10 DL1ABC 2005-11-04 0005 599]"},
    {11, 4, 959, "W1AW", 599, "10H", 599, "05", "", 0, "", 0, "10G", "Other", "H", 0, 12, "HIRO",
     "QSL"},
    {11, 4, 1000, "JA1ZZZ/QRP", 599, "10H", 599, "1001H", "1001", 1, "", 0, "28", "RTTY", "H", 3,
     0, "", "-DUPE- "},
};

} // namespace

std::unique_ptr<CQso> makeQso(const QsoSpec& s, int year)
{
    auto q = std::make_unique<CQso>();
    // hhmm splits by 100: 2135 gives 21:35 and 5 gives 00:05; seconds are always 0.
    q->setDateTime(year, s.month, s.day, s.hhmm / 100, s.hhmm % 100, 0);
    q->callsign = s.callsign;
    q->sentRst = s.sentRst;
    q->sentNumber = s.sentNumber;
    q->receivedRst = s.receivedRst;
    q->receivedNumber = s.receivedNumber;
    q->multi1 = s.multi1;
    q->newMulti1 = s.newMulti1;
    q->multi2 = s.multi2;
    q->newMulti2 = s.newMulti2;
    q->band = bandFromText(s.band);
    q->mode = modeFromText(s.mode);
    q->power = powerFromText(s.power);
    q->points = s.points;
    q->txNumber = s.tx;
    // The operator and memo are written in UTF-8 in the table and stored in CP932.
    q->operatorName = text::toCp932(s.operatorUtf8);
    q->memo = text::toCp932(s.memoUtf8);
    return q;
}

std::vector<std::unique_ptr<CQso>> goldenQsos()
{
    std::vector<std::unique_ptr<CQso>> qsos;
    for (const auto& s : kGolden)
        qsos.push_back(makeQso(s));
    return qsos;
}

void fillGolden(CHantoDoc& doc, bool utc)
{
    for (auto& q : goldenQsos())
        doc.appendQso(std::move(q));
    doc.header.utc = utc;
    doc.header.stationCallsign = "JA1ZLO";
    doc.header.contestName = text::toCp932("ALLJAコンテスト");
    doc.cabrillo.contest = "JIDX-CW";
    doc.cabrillo.callsign = "JA1ZLO";
    doc.cabrillo.category = "SINGLE-OP ALL HIGH";
    doc.cabrillo.name = "Taro Yamada";
    doc.cabrillo.address = "";
    // The claimed score is read from the document, so it must be set after the QSOs are appended.
    doc.cabrillo.claimedScore = std::to_string(doc.totalScore());
}

std::string fixturePath(const std::string& name)
{
    // HANTO_SOURCE_DIR comes from the build, so the path does not depend on the working directory.
    return std::string(HANTO_SOURCE_DIR) + "/tests/formats/fixtures/" + name;
}

// A fixture naming the program's version writes it "@VERSION@", so the files
// need no change when the version does.
std::string readFixture(const std::string& name)
{
    std::string bytes = TempDir::read(fixturePath(name));
    constexpr std::string_view kVersion = "@VERSION@";
    // Each pass searches from the start and replaces the first placeholder, until none remains.
    for (std::size_t at; (at = bytes.find(kVersion)) != std::string::npos;)
        bytes.replace(at, kVersion.size(), HANTO_VERSION);
    return bytes;
}

} // namespace hanto::test
