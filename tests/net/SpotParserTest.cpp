// Spot lines as the clusters in use send them: DXSpider, AR-Cluster, CC Cluster
// and the reverse beacon network's skimmers, and the lines that are not spots.
#include "net/SpotParser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace hanto::test {
namespace {

using net::ClusterSpot;
using net::parseSpot;
using namespace std::string_literals;

// Mode numbers as the parser reports them. The expected values are compared as plain ints, so each
// constant must equal the parser's own number for that mode. No constant here uses 3.
constexpr int CW = 0, SSB = 1, FM = 2, RTTY = 4, OTHER = 5;
// Sentinel that value_or puts in place of an absent snrDb or wpm, so one int column per case can
// say "none". It lies far outside every dB and WPM value the cases use.
constexpr int kNone = -999;

// One cluster line and every field parseSpot must produce from it. A case passes only when all
// fields match at once.
struct SpotCase {
    const char* kind;
    std::string line;
    double khz;
    // Band index in the order of the frequency list in EveryLogBandHasFrequencies. For example,
    // 7012.0 kHz is band 2 and 144050.0 kHz is band 10.
    int band;
    const char* call;
    const char* spotter;
    int mode;
    // True when the mode came from a whole word in the comment, such as "USB" giving SSB. False
    // when the band plan chose it, as with "599 BK" on 7012.0 giving CW.
    bool modeFromComment;
    const char* comment;
    const char* time;
    // In every case here, skimmer is true exactly when an SNR is expected. That includes the W1AW
    // line, which has no "-#" spotter but carries "-10dB".
    bool skimmer;
    int snr;   // kNone: none
    // Set only from a WPM figure. The RTTY line's "45 BPS" leaves it empty.
    int wpm;
};

// Each entry becomes one instance of SpotLine.IsReadAsTheClusterMeantIt, named from its kind.
const SpotCase kSpots[] = {
    // DXSpider pads the spotter to a column and may add a locator after the time.
    {"DXSpider", "DX de JA1ZLO:     7012.0  JA2XYZ       599 BK                         0123Z",
     7012.0, 2, "JA2XYZ", "JA1ZLO", CW, false, "599 BK", "0123", false, kNone, kNone},
    {"DXSpider with locator", "DX de G4ABC:     14205.0  JA1ABC/P     CQ CQ loud                     1201Z IO91",
     14205.0, 4, "JA1ABC/P", "G4ABC", SSB, false, "CQ CQ loud", "1201", false, kNone, kNone},
    {"DXSpider with CR LF and bell", "DX de W1AW:      21074.0  JA3ABC       FT8 -10dB                      2359Z FN31\a\r\n",
     21074.0, 6, "JA3ABC", "W1AW", OTHER, true, "FT8 -10dB", "2359", true, -10, kNone},
    {"DXSpider 6 m FM by band plan", "DX de JA1YCQ:    51200.0  JR1XYZ       tnx                            0000Z PM95",
     51200.0, 9, "JR1XYZ", "JA1YCQ", FM, false, "tnx", "0000", false, kNone, kNone},
    {"DXSpider 10 GHz spotter runs into frequency", "DX de SV1ABC-2:10368100.0  SV2DEF       jt from KM18                   1105Z",
     10368100.0, 15, "SV2DEF", "SV1ABC-2", SSB, false, "jt from KM18", "1105", false, kNone, kNone},
    // AR-Cluster: the same columns, a state or locator after the time.
    {"AR-Cluster", "DX de K1TTT:      3525.0  JA1ABC       up 1                           1845Z MA",
     3525.0, 1, "JA1ABC", "K1TTT", CW, false, "up 1", "1845", false, kNone, kNone},
    {"AR-Cluster lower case call", "DX de N2IC:       28485.0  ja7abc       USB                            1500Z",
     28485.0, 8, "JA7ABC", "N2IC", SSB, true, "USB", "1500", false, kNone, kNone},
    // CC Cluster.
    {"CC Cluster", "DX de VE7CC:      1823.5  JA1ABC       CW 579 in BC                   1322Z",
     1823.5, 0, "JA1ABC", "VE7CC", CW, true, "CW 579 in BC", "1322", false, kNone, kNone},
    {"CC Cluster no comment", "DX de OH2BH:     18070.0  JA4XYZ                                      0745Z",
     18070.0, 5, "JA4XYZ", "OH2BH", CW, false, "", "0745", false, kNone, kNone},
    {"CC Cluster 2 m", "DX de JA1ZLO:   144050.0  JA1RL        lsb QSX 144.060                0900Z",
     144050.0, 10, "JA1RL", "JA1ZLO", SSB, true, "lsb QSX 144.060", "0900", false, kNone, kNone},
    // The reverse beacon network: "-#" spotters, dB and WPM in the comment.
    {"RBN CW", "DX de DK9IP-#:    7010.9  JA1ABC       CW    22 dB  28 WPM  CQ      1234Z",
     7010.9, 2, "JA1ABC", "DK9IP-#", CW, true, "CW    22 dB  28 WPM  CQ", "1234", true, 22, 28},
    {"RBN second skimmer", "DX de KM3T-2-#:  14025.1  JA1ABC/1     CW    9 dB  31 WPM  CQ        0003Z",
     14025.1, 4, "JA1ABC/1", "KM3T-2-#", CW, true, "CW    9 dB  31 WPM  CQ", "0003", true, 9, 31},
    {"RBN RTTY", "DX de W3OA-#:    14085.0  JA3YBK       RTTY  15 dB  45 BPS  CQ      2210Z",
     14085.0, 4, "JA3YBK", "W3OA-#", RTTY, true, "RTTY  15 dB  45 BPS  CQ", "2210", true, 15, kNone},
    {"RBN FT8 negative dB", "DX de JH7CSU1-#: 14074.0  JA1ABC       FT8   -12 dB                  1030Z",
     14074.0, 4, "JA1ABC", "JH7CSU1-#", OTHER, true, "FT8   -12 dB", "1030", true, -12, kNone},
    {"RBN beacon", "DX de VE6WZ-#:   14100.0  4U1UN        CW    18 dB  22 WPM  NCDXF B  1701Z",
     14100.0, 4, "4U1UN", "VE6WZ-#", CW, true, "CW    18 dB  22 WPM  NCDXF B", "1701", true, 18, 22},
    // Forms seen less often.
    {"single blanks", "DX de JA1ABC: 7012.0 JA2XYZ 599 0123Z", 7012.0, 2, "JA2XYZ", "JA1ABC", CW, false, "599", "0123",
     false, kNone, kNone},
    {"no time", "DX de JA1ABC:  7012.0  JA2XYZ  5nn tu", 7012.0, 2, "JA2XYZ", "JA1ABC", CW, false, "5nn tu", "", false,
     kNone, kNone},
    {"tabs between fields", "DX de JA1ABC:\t7012.0\tJA2XYZ\tcq\t0123Z", 7012.0, 2, "JA2XYZ", "JA1ABC", CW, false, "cq",
     "0123", false, kNone, kNone},
    {"impossible time stays comment", "DX de JA1ABC:  7012.0  JA2XYZ  qrv 2599Z", 7012.0, 2, "JA2XYZ", "JA1ABC", CW, false,
     "qrv 2599Z", "", false, kNone, kNone},
    {"mode word inside a word does not count", "DX de JA1ABC:  7012.0  JA2XYZ  CWOPS 0123Z", 7012.0, 2, "JA2XYZ", "JA1ABC",
     CW, false, "CWOPS", "0123", false, kNone, kNone},
    {"upper edge of a band", "DX de JA1ABC:  7300.0  JA2XYZ  0123Z", 7300.0, 2, "JA2XYZ", "JA1ABC", SSB, false, "",
     "0123", false, kNone, kNone},
    {"430 MHz", "DX de JA1ABC:  433000.0  JA2XYZ  0123Z", 433000.0, 11, "JA2XYZ", "JA1ABC", FM, false, "", "0123", false,
     kNone, kNone},
};

// Empty fixture; all input comes from the SpotCase parameter.
class SpotLine : public ::testing::TestWithParam<SpotCase> {};

TEST_P(SpotLine, IsReadAsTheClusterMeantIt)
{
    const SpotCase& c = GetParam();
    const auto spot = parseSpot(c.line);
    // A fatal assertion ends the test here, so the spot-> reads below never touch an empty
    // optional. The line is streamed so a failure shows which input broke.
    ASSERT_TRUE(spot.has_value()) << c.line;
    EXPECT_DOUBLE_EQ(spot->khz, c.khz);
    // hz() is compared with khz scaled by 1000, e.g. 7012.0 kHz to 7012000 Hz. EXPECT_DOUBLE_EQ
    // allows for the rounding of that product.
    EXPECT_DOUBLE_EQ(spot->hz(), c.khz * 1000);
    EXPECT_EQ(spot->band, c.band);
    // Calls are expected in upper case whatever the cluster sent: "ja7abc" must come back as
    // "JA7ABC".
    EXPECT_EQ(spot->call, c.call);
    EXPECT_EQ(spot->spotter, c.spotter);
    EXPECT_EQ(spot->mode, c.mode);
    EXPECT_EQ(spot->modeFromComment, c.modeFromComment);
    EXPECT_EQ(spot->comment, c.comment);
    // Four digits without the trailing Z. It is empty when the line has no time or an impossible
    // one; "2599Z" then stays in the comment.
    EXPECT_EQ(spot->time, c.time);
    EXPECT_EQ(spot->skimmer, c.skimmer);
    // An absent optional becomes kNone, so "no SNR" compares equal to the table's kNone.
    EXPECT_EQ(spot->snrDb.value_or(kNone), c.snr);
    EXPECT_EQ(spot->wpm.value_or(kNone), c.wpm);
}

// googletest accepts parameter names made only of letters, digits and underscores, and each name
// must be unique. Every other character becomes '_', so "DXSpider with locator" becomes
// "DXSpider_with_locator".
std::string caseName(const ::testing::TestParamInfo<SpotCase>& info)
{
    std::string name;
    for (const char* p = info.param.kind; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Clusters, SpotLine, ::testing::ValuesIn(kSpots), caseName);

// A line parseSpot must reject. The why text is printed only when the check fails.
struct NotASpot {
    const char* why;
    std::string line;
};

// Other cluster output, broken frames, out-of-plan frequencies and malformed calls. The NUL case
// uses the s literal so the string keeps the NUL and the bytes after it; a plain char pointer
// would end at the NUL.
const NotASpot kNotSpots[] = {
    // Text of the clusters themselves.
    {"login prompt", "login: "},
    {"call prompt", "Please enter your call: "},
    {"dxspider prompt", "JA1ABC de JA1ZLO-2 13-Dec-2026 1141Z dxspider >"},
    {"announcement", "To ALL de JA1ZLO: contest this weekend"},
    {"WWV", "WWV de VE7CC <18>:   SFI=120, A=8, K=2, No Storms -> No Storms"},
    {"WCY", "WCY de DK0WCY-1 <20> : K=2 expK=2 A=7 R=60 SFI=135 SA=qui GMF=qui Au=no"},
    {"talk", "JA1ABC de JA2XYZ: hello"},
    {"SH/DX answer", "  7012.0  JA2XYZ      13-Dec-2026 0123Z 599 BK                 <JA1ZLO>"},
    {"empty", ""},
    {"only the start", "DX de"},
    {"no colon", "DX de JA1ABC 7012.0 JA2XYZ 0123Z"},
    {"no blank after DX de", "DX deJA1ABC: 7012.0 JA2XYZ"},
    // Out-of-range frequencies.
    {"below every band", "DX de JA1ABC:  1700.0  JA2XYZ  0123Z"},
    {"between bands", "DX de JA1ABC:  9000.0  JA2XYZ  0123Z"},
    {"60 m is no log band", "DX de JA1ABC:  5357.0  JA2XYZ  FT8 0123Z"},
    {"far above", "DX de JA1ABC:  999999999.0  JA2XYZ  0123Z"},
    {"too many digits", "DX de JA1ABC:  1234567890123.0  JA2XYZ  0123Z"},
    {"zero", "DX de JA1ABC:  0.0  JA2XYZ  0123Z"},
    {"negative", "DX de JA1ABC:  -7012.0  JA2XYZ  0123Z"},
    {"four decimals", "DX de JA1ABC:  7012.0001  JA2XYZ  0123Z"},
    {"two points", "DX de JA1ABC:  7012.0.1  JA2XYZ  0123Z"},
    {"letters in frequency", "DX de JA1ABC:  7O12.0  JA2XYZ  0123Z"},
    {"nan", "DX de JA1ABC:  nan  JA2XYZ  0123Z"},
    {"exponent", "DX de JA1ABC:  7e3  JA2XYZ  0123Z"},
    // Garbage callsigns.
    {"call without a digit", "DX de JA1ABC:  7012.0  ABCDEF  0123Z"},
    {"call without a letter", "DX de JA1ABC:  7012.0  12345  0123Z"},
    {"call too short", "DX de JA1ABC:  7012.0  J1  0123Z"},
    {"call too long", "DX de JA1ABC:  7012.0  JA1ABCDEFGHIJKLM  0123Z"},
    {"call with punctuation", "DX de JA1ABC:  7012.0  JA1<b>  0123Z"},
    {"call with high bytes", "DX de JA1ABC:  7012.0  JA1\x82\xa0  0123Z"},
    {"call with NUL", "DX de JA1ABC:  7012.0  JA1\0AB  0123Z"s},
    {"call starting with slash", "DX de JA1ABC:  7012.0  /JA1ABC  0123Z"},
    {"call with double slash", "DX de JA1ABC:  7012.0  JA1ABC//P  0123Z"},
    {"call with three slashes", "DX de JA1ABC:  7012.0  A/JA1ABC/P/QRP  0123Z"},
    {"no call", "DX de JA1ABC:  7012.0"},
    {"spotter garbage", "DX de JA1<>ABC:  7012.0  JA2XYZ  0123Z"},
    {"spotter empty", "DX de :  7012.0  JA2XYZ  0123Z"},
};

class NotSpotLine : public ::testing::TestWithParam<NotASpot> {};

TEST_P(NotSpotLine, IsText)
{
    EXPECT_FALSE(parseSpot(GetParam().line).has_value()) << GetParam().why;
}

// No name generator is given, so googletest numbers these instances.
INSTANTIATE_TEST_SUITE_P(Lines, NotSpotLine, ::testing::ValuesIn(kNotSpots));

// Mode chosen from frequency alone. Neighbouring pairs fix the boundaries, e.g. 7039.9 is CW but
// 7045 is RTTY. At 23 cm, 1295000 is FM while 1296050 is CW.
TEST(SpotBandPlan, ModeByFrequency)
{
    const struct {
        double khz;
        int mode;
    } plan[] = {
        {1810, CW},     {1850, SSB},     {3510, CW},       {3580, RTTY},     {3790, SSB},   {7000, CW},
        {7039.9, CW},   {7045, RTTY},    {7100, SSB},      {10120, CW},      {10140, RTTY}, {14070, RTTY},
        {14250, SSB},   {21300, SSB},    {28050, CW},      {28500, SSB},     {29600, FM},   {50090, CW},
        {50150, SSB},   {51500, FM},     {144050, CW},     {144300, SSB},    {145000, FM},  {432050, CW},
        {432200, SSB},  {435000, FM},    {1296050, CW},    {1296200, SSB},   {1295000, FM}, {10368050, CW},
    };
    for (const auto& p : plan)
        EXPECT_EQ(net::spotModeOfKhz(p.khz), p.mode) << p.khz;
}

// inside holds one frequency per band, its index being the band number. The loop bound of 16 must
// match the array's 16 entries.
TEST(SpotBandPlan, EveryLogBandHasFrequencies)
{
    const double inside[] = {1810, 3550, 7010, 10110, 14010, 18070, 21010, 24900,
                             28010, 50010, 144010, 430010, 1260000, 2400000, 5700000, 24048000};
    for (int band = 0; band < 16; ++band)
        EXPECT_EQ(net::spotBandOfKhz(inside[band]), band) << inside[band];
    // A NaN frequency falls in no band and gives -1.
    EXPECT_EQ(net::spotBandOfKhz(std::nan("")), -1);
}

// Matching ignores case but needs the whole word. "CWOPS" is not CW, and an empty word is no mode.
TEST(SpotModeWords, AreWholeWordsInAnyCase)
{
    EXPECT_EQ(net::spotModeOfWord("cw"), CW);
    EXPECT_EQ(net::spotModeOfWord("Usb"), SSB);
    EXPECT_EQ(net::spotModeOfWord("ft8"), OTHER);
    EXPECT_EQ(net::spotModeOfWord("CWOPS"), -1);
    EXPECT_EQ(net::spotModeOfWord(""), -1);
}

} // namespace
} // namespace hanto::test
