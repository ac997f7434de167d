// The one line framer of the client and the server, fed the byte splits a TCP
// stream really delivers.
#include "net/LineFramer.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

namespace hanto::test {
namespace {

using namespace std::string_literals;

// Unlike ClusterStream, these lines keep their line end, only LF ends a line, and feed returns how
// many over-long lines it dropped.
struct Split {
    const char* name;
    // The limit includes the line end: with 8, "123456\r\n" (8 bytes) passes and "1234567\r\n" (9
    // bytes) is dropped whole.
    std::size_t limit;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
    std::string partial;   // what still waits for its line feed
    // Sum of feed's return values: one per over-long line, however many reads it spans.
    int dropped;
};

// "an over-long line still arriving" counts its drop as soon as the limit is passed, before any LF
// arrives, and leaves partial empty because skipped bytes are not kept. "the line after an
// over-long one starts clean" shows that skipping ends at the LF, so "xyz\n" comes out whole. NUL
// rows need the s suffix so the NUL stays in the string.
const Split kSplits[] = {
    {"a line in many pieces", 64, {"Q: ", "hel", "l", "o\r", "\n"}, {"Q: hello\r\n"}, "", 0},
    {"several lines in one read", 64, {"a\r\nbb\nccc\r\n"}, {"a\r\n", "bb\n", "ccc\r\n"}, "", 0},
    {"lines and the start of the next", 64, {"one\r\ntwo\r\nthr"}, {"one\r\n", "two\r\n"}, "thr", 0},
    {"CR at the end of a piece", 64, {"abc\r", "\ndef\r", "\n"}, {"abc\r\n", "def\r\n"}, "", 0},
    {"a lone CR is data, not a line end", 64, {"a\rb\r\n"}, {"a\rb\r\n"}, "", 0},
    {"empty lines", 64, {"\r\n\n", "\r", "\n"}, {"\r\n", "\n", "\r\n"}, "", 0},
    {"a line never finished", 64, {"abc", "def"}, {}, "abcdef", 0},
    {"NUL bytes travel inside a line", 64, {"a\0b"s, "\0\r\n"s, "\0\n"s}, {"a\0b\0\r\n"s, "\0\n"s}, "", 0},
    {"a line exactly at the limit", 8, {"123456\r\n"}, {"123456\r\n"}, "", 0},
    {"one byte over the limit", 8, {"1234567\r\n", "ok\r\n"}, {"ok\r\n"}, "", 1},
    {"an over-long line in one read", 8, {"0123456789\r\nok\r\n"}, {"ok\r\n"}, "", 1},
    {"an over-long line over many reads", 8, {"01234", "56789", "abcdef", "\r\nok\n"}, {"ok\n"}, "", 1},
    {"two over-long lines in one read", 4, {"abcdef\nghijkl\nok\n"}, {"ok\n"}, "", 2},
    {"an over-long line still arriving", 4, {"ab\n", "cdefgh", "ij"}, {"ab\n"}, "", 1},
    {"the line after an over-long one starts clean", 6, {"abcdefgh", "\nxy", "z\n"}, {"xyz\n"}, "", 1},
};

class LineFramerSplits : public ::testing::TestWithParam<Split> {};

// Lines are read only after every piece is fed, so the framer must queue several finished lines at
// once.
TEST_P(LineFramerSplits, GiveWholeLinesInOrder)
{
    const Split& split = GetParam();
    net::LineFramer framer(split.limit);
    int dropped = 0;
    for (const std::string& piece : split.pieces)
        dropped += framer.feed(piece);
    std::vector<std::string> lines;
    while (framer.hasLine())
        lines.push_back(framer.next());
    EXPECT_EQ(lines, split.lines);
    EXPECT_EQ(framer.partial(), split.partial);
    // hasPartial must agree with partial, including while an over-long line is being skipped.
    EXPECT_EQ(framer.hasPartial(), !split.partial.empty());
    EXPECT_EQ(dropped, split.dropped);
}

// Same renaming as the telnet suite: every non-alphanumeric byte becomes '_'.
INSTANTIATE_TEST_SUITE_P(Splits, LineFramerSplits, ::testing::ValuesIn(kSplits),
                         [](const ::testing::TestParamInfo<Split>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// For every cut point and widths 1 to 3, the stream is fed as one piece up to cut and then pieces
// of width bytes. With cut 12 and width 2, the first piece ends in "\r" and the next read is
// "\n\0", which splits a CR LF and puts a NUL at the start of a read.
TEST(LineFramer, EveryByteSplitOfAStreamGivesTheSameLines)
{
    // The s suffix keeps the NUL, and the tab checks that no byte inside a line is treated as
    // special.
    const std::string stream = "1 Q: JA1ABC\r\n\0x\r\n2 M: a\tb\n\r\nlast"s;
    for (std::size_t cut = 0; cut <= stream.size(); ++cut)
        for (std::size_t width = 1; width <= 3; ++width) {
            net::LineFramer framer(64);
            // With cut 0 this feeds an empty view, which must change nothing.
            framer.feed(std::string_view(stream).substr(0, cut));
            for (std::size_t at = cut; at < stream.size(); at += width)
                framer.feed(std::string_view(stream).substr(at, width));
            std::vector<std::string> lines;
            while (framer.hasLine())
                lines.push_back(framer.next());
            EXPECT_EQ(lines, (std::vector<std::string>{"1 Q: JA1ABC\r\n", "\0x\r\n"s, "2 M: a\tb\n", "\r\n"}))
                << cut << "/" << width;
            EXPECT_EQ(framer.partial(), "last");
        }
}

// With limit 4, "abcdef" passes the limit and is counted at once. "gh" adds nothing while
// skipping, and the bytes after the LF begin a new partial line.
TEST(LineFramer, SkippingLastsUntilTheLineFeedOfTheOverLongLine)
{
    net::LineFramer framer(4);
    EXPECT_EQ(framer.feed("abcdef"), 1);
    EXPECT_TRUE(framer.skipping());
    EXPECT_EQ(framer.feed("gh"), 0);
    EXPECT_TRUE(framer.skipping());
    EXPECT_EQ(framer.feed("\nok"), 0);
    EXPECT_FALSE(framer.skipping());
    EXPECT_EQ(framer.partial(), "ok");
}

TEST(LineFramer, ClearForgetsAHalfLineForAFreshConnection)
{
    net::LineFramer framer(4);
    framer.feed("a\nbc");
    // clear empties queued lines and the partial, and it also ends a skip, so the next
    // connection's first line is not thrown away as the tail of an over-long one.
    framer.clear();
    EXPECT_FALSE(framer.hasLine());
    EXPECT_FALSE(framer.hasPartial());
    framer.feed("abcdef");
    framer.clear();
    EXPECT_FALSE(framer.skipping());
    framer.feed("x\n");
    ASSERT_TRUE(framer.hasLine());
    EXPECT_EQ(framer.next(), "x\n");
}

} // namespace
} // namespace hanto::test
