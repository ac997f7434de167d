// The one record check: lines and QSOs that may enter a log, and the reasons
// for those that may not.
#include "log/RecordCheck.h"

#include <gtest/gtest.h>

namespace hanto {
namespace {

// A valid line with all 17 fields, where the memo takes the rest of the line, commas included; the
// tests below alter one field at a time.
const std::string kGood = "1131053400,JA1ABC/1,599,10H,599,1005M,1005,1,,0,2,0,3,1,7,OP,memo, with, commas";

TEST(RecordCheck, AGoodLineGivesItsQso)
{
    std::string why;
    // checkedQsoLine returns the parsed QSO or nothing and fills why with the reason when
    // refusing; why may be left out.
    auto q = checkedQsoLine(kGood, &why);
    ASSERT_TRUE(q) << why;
    EXPECT_EQ(q->time, 1131053400);
    EXPECT_EQ(q->callsign, "JA1ABC/1");
    EXPECT_EQ(q->txNumber, 7);
    EXPECT_EQ(q->memo, "memo, with, commas");
    EXPECT_EQ(*q, CQso::fromLine(kGood));
    // Its own line form passes again, and a line end is no part of the memo.
    EXPECT_TRUE(checkedQsoLine(q->toLine() + "\r\n"));
    EXPECT_EQ(checkedQsoLine(q->toLine() + "\r\n")->memo, q->memo);
    // The memo is cut as the line reader cuts it.
    auto longMemo = checkedQsoLine(kGood + std::string(100, 'x'));
    ASSERT_TRUE(longMemo);
    EXPECT_EQ(longMemo->memo.size(), 63u);
}

TEST(RecordCheck, BadLinesAreRefusedWithAReason)
{
    // Splits kGood at its first 16 commas into 17 fields so the memo stays one field with its
    // commas, puts value in place of the chosen field, and joins them again.
    auto with = [](int field, const std::string& value) {
        std::vector<std::string> fields;
        std::size_t pos = 0;
        for (int i = 0; i < 16; ++i) {
            std::size_t comma = kGood.find(',', pos);
            fields.push_back(kGood.substr(pos, comma - pos));
            pos = comma + 1;
        }
        fields.push_back(kGood.substr(pos));
        fields[static_cast<std::size_t>(field)] = value;
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "," : "") + fields[i];
        return line;
    };
    // Each line breaks one rule: 16 fields instead of 17; time outside 0 to 2147483647 or with a
    // blank; callsign empty, longer than 12 or with refused characters; RST past 16 bits; a flag
    // other than 0 or 1; band outside 0 to 15; mode above 5; power above 3; points or TX outside 0
    // to 255.
    const std::pair<const char*, std::string> bad[] = {
        {"the raw client's junk", "99999999999999999999,J@#,x,y,z,,,,,,99,99,99,99,99,,"},
        {"fifteen commas", "1131053400,JA1ABC,599,10H,599,1005M,1005,1,,0,2,0,3,1,7,OP"},
        {"empty line", ""},
        {"time not a number", with(0, "noon")},
        {"time negative", with(0, "-1")},
        {"time past 32 bits", with(0, "2147483648")},
        {"time with a blank", with(0, " 1131053400")},
        {"empty callsign", with(1, "")},
        {"callsign characters", with(1, "JA1AB#")},
        {"callsign with a blank", with(1, "JA1 AB")},
        {"callsign too long", with(1, "JA1ABCDEFGHIJ")},
        {"RST not a number", with(2, "5x9")},
        {"RST past 16 bits", with(4, "70000")},
        {"flag 2", with(7, "2")},
        {"flag 2 of multi 2", with(9, "2")},
        {"flag empty", with(7, "")},
        {"band 16 (the totals slot)", with(10, "16")},
        {"band -1", with(10, "-1")},
        {"mode 6", with(11, "6")},
        {"power 4", with(12, "4")},
        {"points 256", with(13, "256")},
        {"points -1", with(13, "-1")},
        {"TX 256", with(14, "256")},
        {"TX huge", with(14, "99999999999999999999999")},
    };
    // A refusal must come with a reason. In the loop below the values right at each limit pass,
    // and so does a lowercase callsign.
    for (const auto& [what, line] : bad) {
        std::string why;
        EXPECT_FALSE(checkedQsoLine(line, &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
    // The edges themselves pass.
    for (const auto& [field, value] : std::vector<std::pair<int, std::string>>{
             {0, "0"}, {0, "2147483647"}, {10, "15"}, {11, "5"}, {12, "0"}, {13, "255"}, {14, "0"},
             {14, "255"}, {1, "JA1ABCDEFGHI"}, {1, "ja1abc"}})
        EXPECT_TRUE(checkedQsoLine(with(field, value))) << field << "=" << value;
}

TEST(RecordCheck, QsosFromEntriesAreCheckedTheSameWay)
{
    // recordProblem applies the same rules to a QSO built elsewhere and returns an empty string
    // when it passes.
    CQso q = CQso::fromLine(kGood);
    EXPECT_EQ(recordProblem(q), "");
    q.callsign = "JA1?";
    EXPECT_NE(recordProblem(q), "");
    q = CQso::fromLine(kGood);
    q.points = -1;   // a blank record's points
    EXPECT_NE(recordProblem(q), "");
    q = CQso::fromLine(kGood);
    // 255 is what a blank band decodes to; the reason names the band field.
    q.band = 255;
    EXPECT_NE(recordProblem(q).find("ﾊﾞﾝﾄﾞ"), std::string::npos);
}

TEST(RecordCheck, RecordPartOfEachRecordCommand)
{
    struct Case {
        const char* line;
        std::optional<std::string> record;
    };
    // For Q, A, B, D and L, recordOfLine returns the part after the command, colon and space; for
    // Q2 it returns what follows the number and a space. Other commands give nullopt, a bare "Q:"
    // gives an empty record, and no space after the colon gives nullopt.
    const Case cases[] = {
        {"Q: a,b", "a,b"},   {"A: a", "a"},       {"B: a", "a"}, {"D: a", "a"},
        {"L: a", "a"},       {"Q2: 3 a b", "a b"}, {"Q2: 12 x", "x"},
        {"T: chat", std::nullopt}, {"I: 1\t7", std::nullopt}, {"W: 2,10", std::nullopt},
        {"G: -1", std::nullopt},   {"Q:", ""},  {"D:", ""}, {"Q:x", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = recordOfLine(c.line);
        EXPECT_EQ(got.has_value(), c.record.has_value()) << c.line;
        if (got && c.record)
            EXPECT_EQ(std::string(*got), *c.record) << c.line;
    }
}

} // namespace
} // namespace hanto
