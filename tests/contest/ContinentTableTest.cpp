/*
 * Checks that ContinentTable maps a callsign to a continent code by its longest matching prefix,
 * trying the country prefix on either side of a "/" and giving "?" when nothing matches. Prefixes
 * come from the shipped continent.dat or from text lines that may name a block of prefixes such as
 * "AA-AC".
 */
#include "contest/ContinentTable.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hanto {
namespace {

TEST(ContinentTable, LongestPrefixOfTheCallOrOfItsCountryPrefix)
{
    ContinentTable table;
    // load returns the number of prefixes read; more than 100 shows the real file was found and
    // parsed.
    ASSERT_GT(table.load(std::filesystem::path(HANTO_SOURCE_DIR) / "dat" / "continent.dat"), 100u);
    // A country prefix on either side of "/" decides the answer, while "/1" and "/QRP" leave the
    // home call's continent. Pairs such as UA9/UA3 and TA1/TA2 show that the longer prefix wins,
    // and a lower-case call is matched too.
    const std::pair<const char*, const char*> cases[] = {
        {"JA1ABC", "AS"},  {"7K4XYZ", "AS"},    {"8J1A", "AS"},        {"JD1BBB", "AS"},
        {"KH6/JA1ABC", "OC"}, {"JA1ABC/KH6", "OC"}, {"JA1ABC/1", "AS"}, {"JA1ABC/QRP", "AS"},
        {"K1ABC", "NA"},   {"KH6ABC", "OC"},    {"KL7AA", "NA"},       {"KC4AAA", "AN"},
        {"DL1ABC", "EU"},  {"dl1abc", "EU"},    {"VK2ABC", "OC"},      {"VP8ABC", "SA"},
        {"VP2EAA", "NA"},  {"UA9ABC", "AS"},    {"UA3ABC", "EU"},      {"RA9AA", "AS"},
        {"R3AA", "EU"},    {"9M6AB", "OC"},     {"9M2AB", "AS"},       {"EA8AA", "AF"},
        {"EA1AA", "EU"},   {"BY1AA", "AS"},     {"ZS6AA", "AF"},       {"LU1AA", "SA"},
        {"LA1AA", "EU"},   {"TA1AA", "EU"},     {"TA2AA", "AS"},       {"PY2AA", "SA"},
        {"Q1ABC", "?"},    {"", "?"},           {"/", "?"},
    };
    for (const auto& [call, continent] : cases)
        EXPECT_EQ(table.continentOf(call), continent) << call;
}

TEST(ContinentTable, BlocksAndBadLines)
{
    ContinentTable table;
    // A block such as AA-AC adds every prefix in its range, so AB answers NA while AD does not.
    // The CRLF after the comment line is accepted.
    EXPECT_EQ(table.loadText("; comment\r\nAA-AC NA\nJA AS\nX1-Y2 EU\nZZ MARS\nAB-AA EU\nQ\n"),
              4u);   // AA, AB, AC and JA; the rest is not a block or no continent
    EXPECT_EQ(table.continentOf("AB1X"), "NA");
    EXPECT_EQ(table.continentOf("AD1X"), "?");
    EXPECT_EQ(table.continentOf("ZZ1A"), "?");
    // A file that cannot be opened adds nothing and returns 0.
    EXPECT_EQ(table.load("/nonexistent/continent.dat"), 0u);
}

} // namespace
} // namespace hanto
