// The keyer thread woken late, as on a busy machine: chosen wake-ups of the
// clock come after their deadlines, and every mark and space that goes out is
// checked against its ideal length. Lateness may only lengthen the mark or
// space it falls in; no element is cut short, none runs into the next, and
// the whole text still goes out.
#include "ManualCwClock.h"
#include "RecordingSink.h"
#include "keyer/CwKeyer.h"
#include "keyer/ElementString.h"

#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;

namespace hanto::test {
namespace {

constexpr long long kToleranceUs = 500;

// One wake-up of the keyer thread while it sends, and the key period (mark or
// space, counted from 0 in the order they go out) it ends or lies in; -1 for
// the wake-ups after the last key-up, which no period holds.
struct Wake {
    int period;
};

struct Schedule {
    std::vector<long long> periodsUs;   // ideal: mark, space, mark, ..., mark
    std::vector<Wake> wakes;
};

// What the element string asks for at `params`, and which wake-up ends which
// part of it: each mark and each one-unit gap after it wakes the thread once,
// and so does the rest of a letter or word space.
Schedule idealSchedule(const std::string& text, const CwParams& params)
{
    Schedule s;
    const std::string elements = buildElements(text, MorseTable());
    for (char c : elements) {
        if (c == '.' || c == '-') {
            s.periodsUs.push_back(params.units(c == '.' ? params.weightDot : params.weightDash).count());
            s.wakes.push_back({static_cast<int>(s.periodsUs.size()) - 1});
            s.periodsUs.push_back(params.dot().count());
            s.wakes.push_back({static_cast<int>(s.periodsUs.size()) - 1});
        } else {
            const double rest = c == ',' ? params.letterSpace - 1.0 : params.wordSpace - 1.0;
            s.periodsUs.back() += params.units(rest).count();
            s.wakes.push_back({static_cast<int>(s.periodsUs.size()) - 1});
        }
    }
    // No key edge ends the space after the last mark.
    if (!s.periodsUs.empty())
        s.periodsUs.pop_back();
    for (auto& w : s.wakes)
        if (w.period >= static_cast<int>(s.periodsUs.size()))
            w.period = -1;
    return s;
}

struct LateCase {
    const char* name;
    const char* text;
    std::map<int, long long> lateUs;   // wake-up index -> how late, in microseconds
    long long everyWakeUs = 0;         // added to every wake-up besides
};

std::vector<long long> keyPeriodsUs(const RecordingKeyLine& line)
{
    std::vector<long long> out;
    const auto keys = line.edgesOf('K');
    for (std::size_t i = 1; i < keys.size(); ++i)
        out.push_back(keys[i].us - keys[i - 1].us);
    return out;
}

TEST(CwLateWake, LatenessOnlyLengthensWhatItFallsIn)
{
    // 40 WPM: dot 30 ms, dash 90 ms. "Q" is --.- and its wake-ups run: 0 end
    // of the first dash, 1 end of the gap after it, 2 end of the second dash,
    // 3 end of the gap, 4 end of the dot, 5 gap, 6 end of the last dash, 7 the
    // gap, 8 the rest of the letter space.
    const LateCase cases[] = {
        {"late inside a dash", "Q", {{2, 20000}}},
        {"late by more than the rest of the letter", "Q", {{2, 150000}}},
        {"late in the gap between elements", "Q", {{3, 25000}}},
        {"late in the first unit of a letter space", "QE", {{7, 40000}}},
        {"late in the rest of a letter space", "QE", {{8, 40000}}},
        {"late in the rest of a word space", "Q E", {{8, 100000}}},
        {"late at each part of a word space", "E E", {{1, 5000}, {2, 70000}}},
        {"very late: seconds inside a dash", "TEST", {{0, 2500000}}},
        {"very late at the end of a dot", "EE", {{0, 1800000}}},
        {"late at the last key-up", "ET", {{3, 60000}}},
        {"late after the last key-up", "ET", {{4, 60000}}},
        {"every wake-up a little late", "CQ TEST DE JA1ZZZ", {}, 700},
        {"every wake-up late by more than a dot", "CQ TEST", {}, 45000},
        {"a late run in the middle of a text", "CQ TEST DE JA1ZZZ",
         {{10, 31000}, {11, 29000}, {12, 95000}, {13, 1000}, {40, 400000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CwParams params;
        ASSERT_TRUE(params.setWpm(40));
        ManualCwClock clock;
        RecordingKeyLine line{clock};
        RecordingSink frame;
        CwKeyer keyer(clock, line, &frame);
        keyer.setParams(params);
        clock.settle();
        const auto late = c.lateUs;
        const long long every = c.everyWakeUs;
        clock.setLateness([late, every](int wake) {
            auto it = late.find(wake);
            return std::chrono::microseconds((it == late.end() ? 0 : it->second) + every);
        });

        keyer.sendText(c.text, false);
        clock.advanceBy(30s);

        const Schedule ideal = idealSchedule(c.text, params);
        std::vector<long long> expected = ideal.periodsUs;
        for (std::size_t w = 0; w < ideal.wakes.size(); ++w) {
            auto it = late.find(static_cast<int>(w));
            const long long extra = (it == late.end() ? 0 : it->second) + every;
            if (ideal.wakes[w].period >= 0)
                expected[static_cast<std::size_t>(ideal.wakes[w].period)] += extra;
        }
        const auto got = keyPeriodsUs(line);
        // As many periods as the text has: nothing merged, nothing dropped.
        ASSERT_EQ(got.size(), ideal.periodsUs.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("period " + std::to_string(i));
            EXPECT_GE(got[i], ideal.periodsUs[i] - kToleranceUs);
            EXPECT_EQ(got[i], expected[i]);
        }
        EXPECT_FALSE(keyer.isSending());
        EXPECT_FALSE(line.edgesOf('K').back().on);
    }
}

TEST(CwLateWake, PttLeadAndHoldStretchButNeverCutTheFirstElement)
{
    // With PTT keyed around CW: wake-up 0 ends the lead (late), 1 ends the dot.
    CwParams params;
    ASSERT_TRUE(params.setWpm(40));
    params.pttEnabled = true;
    ASSERT_TRUE(params.setPttLead(20));
    ASSERT_TRUE(params.setPttHold(50));
    ManualCwClock clock;
    RecordingKeyLine line{clock};
    RecordingSink frame;
    CwKeyer keyer(clock, line, &frame);
    keyer.setParams(params);
    clock.settle();
    clock.setLateness([](int wake) { return wake == 0 ? CwTime(45ms) : CwTime(0); });
    keyer.sendText("E", false);
    clock.advanceBy(5s);
    const auto key = line.edgesOf('K');
    const auto ptt = line.edgesOf('P');
    ASSERT_EQ(key.size(), 2u);
    ASSERT_EQ(ptt.size(), 2u);
    EXPECT_EQ(key[0].us - ptt[0].us, 20000 + 45000);   // the lead grew
    EXPECT_EQ(key[1].us - key[0].us, 30000);           // the dot kept its length
    EXPECT_GE(ptt[1].us - key[1].us, 50000);           // and the hold its own
}

} // namespace
} // namespace hanto::test
