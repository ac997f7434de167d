// The worth marks of cluster spots against a small log: dupes by base call on
// the band, new multipliers known from the last exchange logged with the
// station or else from the super-check list's number, new stations, and
// bands the contest does not score.
#include "document/SpotWorth.h"

#include "log/CQso.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hanto::test {
namespace {

// Band indexes as the tally uses them; 10 MHz is left out of bandEnabled below, so it does not
// score.
constexpr int k7 = 2, k10 = 3, k14 = 4, k50 = 9;

struct SmallLog {
    Tally tally;
    std::vector<std::unique_ptr<CQso>> qsos;

    // Three scoring bands, three multipliers, a super-check list and seven QSOs, each counted into
    // the tally as it is logged.
    SmallLog()
    {
        for (int band : {k7, k14, k50})
            tally.bandEnabled[static_cast<std::size_t>(band)] = true;
        for (const char* code : {"10", "11", "13"})
            tally.multipliers.add(code);
        // A number after a call is its exchange: JA3NUM has none, and JA7BAD's 99 is not among the
        // multipliers added above.
        tally.callsigns.loadSuperCheckText("; the list made before the contest\n"
                                           "JA1ABC 13M\nJA1SCP 11M\nJA2SCP 13H\nJA3NUM\nJA7BAD 99H\n");
        log(k7, "JA1ABC", "10H", 1000);
        log(k14, "JA4OLD", "13M", 1100);
        log(k14, "JA5LAST", "11M", 1200);
        log(k50, "JA5LAST", "13H", 1300);   // the station's latest word
        log(k7, "JA6X", "11L", 1400);
        // A city number counted for its prefecture.
        log(k14, "JA3CITY", "1305M", 1500, "13");
        // A band that does not score keeps no multiplier; the number tells.
        log(k10, "JA8OFF", "10M", 1600, "");
    }

    // The multiplier is the one given when passed, even empty, else what multiplierOf makes of the
    // received number; times are offsets from one base.
    void log(int band, const char* call, const char* rcvd, std::int64_t time, const char* multi = nullptr)
    {
        auto q = std::make_unique<CQso>(1131000000 + time, call, 599, "13H", 599, rcvd,
                                        multi ? std::string(multi) : multiplierOf(rcvd), 0, "", 0, band, 0, 3, 1, 0,
                                        "", "");
        tally.countIn(*q);
        qsos.push_back(std::move(q));
    }
};

TEST(SpotWorth, MarksFromTheLogAndTheSuperCheckList)
{
    SmallLog log;
    // why explains each expected mark and is printed when one fails.
    const struct {
        const char* call;
        int band;
        SpotWorth worth;
        const char* why;
    } cases[] = {
        {"JA1ABC", k7, SpotWorth::Dupe, "worked on the band"},
        {"JA1ABC/1", k7, SpotWorth::Dupe, "same base call"},
        {"JA1ABC", k14, SpotWorth::NewMultiplier, "the log says 10 (the list's 13 is worked there)"},
        {"JA1ABC", k10, SpotWorth::None, "a band the contest does not score"},
        {"JA5LAST", k7, SpotWorth::NewMultiplier, "the last exchange says 13, the first said 11 (worked)"},
        {"JA5LAST", k14, SpotWorth::Dupe, "worked there"},
        {"JA5LAST", k50, SpotWorth::Dupe, "worked there"},
        {"JA1SCP", k7, SpotWorth::NewStation, "the list says 11, worked on 7 MHz"},
        {"JA1SCP", k50, SpotWorth::NewMultiplier, "the list says 11, not worked on 50 MHz"},
        {"JA2SCP", k14, SpotWorth::NewStation, "the list says 13, worked on 14 MHz"},
        {"JA2SCP/3", k7, SpotWorth::NewMultiplier, "the list says 13, not worked on 7 MHz"},
        {"JA3NUM", k7, SpotWorth::NewStation, "in the list without a number"},
        {"JA7BAD", k7, SpotWorth::NewStation, "the list's number is no multiplier"},
        {"JA9NEW", k7, SpotWorth::NewStation, "unknown station"},
        {"JA3CITY", k7, SpotWorth::NewMultiplier, "counted for 13, not worked on 7 MHz"},
        {"JA3CITY", k14, SpotWorth::Dupe, "worked there"},
        {"JA8OFF", k7, SpotWorth::NewStation, "its number says 10, worked on 7 MHz"},
        {"JA8OFF", k14, SpotWorth::NewMultiplier, "its number says 10, not worked on 14 MHz"},
        {"JA4OLD", -1, SpotWorth::None, "no band"},
        {"JA4OLD", 16, SpotWorth::None, "no band"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spotWorth(log.tally, c.call, c.band), c.worth) << c.call << " on " << c.band << ": " << c.why;
    // The latest logged exchange wins (JA5LAST's 13 from 50 MHz over its earlier 11), then the
    // list's number (JA1SCP's 11), and an unknown call gives empty.
    EXPECT_EQ(knownMultiplier(log.tally, "JA5LAST"), "13");
    EXPECT_EQ(knownMultiplier(log.tally, "JA1SCP"), "11");
    EXPECT_EQ(knownMultiplier(log.tally, "JA9NEW"), "");
}

// Another station's 13 on 7 MHz leaves JA2SCP only a new station there; logging JA2SCP itself then
// makes it a dupe.
TEST(SpotWorth, AQsoLoggedTurnsTheMark)
{
    SmallLog log;
    EXPECT_EQ(spotWorth(log.tally, "JA2SCP", k7), SpotWorth::NewMultiplier);
    log.log(k7, "JA8ZZZ", "13M", 2000);
    EXPECT_EQ(spotWorth(log.tally, "JA2SCP", k7), SpotWorth::NewStation) << "13 is worked on 7 MHz now";
    log.log(k7, "JA2SCP", "13H", 2100);
    EXPECT_EQ(spotWorth(log.tally, "JA2SCP", k7), SpotWorth::Dupe);
}

TEST(SpotWorth, TheContextWithoutALogMarksNothingSpecial)
{
    int band = k7;
    // The document getter gives null, so there is no log: JA1ABC, a dupe on 7 MHz in the small
    // log, is only a new station here; band and mode are read through the functions on each call,
    // so changing band afterwards shows at once.
    LogSpotContext context([] { return static_cast<const CHantoDoc*>(nullptr); }, [&] { return band; },
                           [] { return 0; });
    EXPECT_EQ(context.worth("JA1ABC", k7), SpotWorth::NewStation);
    band = k14;
    EXPECT_EQ(context.operatingBand(), k14);
    EXPECT_EQ(context.operatingMode(), 0);
}

} // namespace
} // namespace hanto::test
