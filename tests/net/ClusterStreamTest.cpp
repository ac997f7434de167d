// The cluster's telnet byte stream: options refused once each, sub-negotiations
// skipped, NUL bytes dropped, every kind of line end, and over-long lines cut
// so memory stays bounded, all fed in the pieces TCP really delivers.
#include "net/ClusterStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hanto::test {
namespace {

using namespace std::string_literals;

// Telnet command bytes, kept as std::string so the cases can build sequences with +; IAC opens
// every command, and IAC IAC stands for one data byte 255.
const std::string IAC = "\xff", DO = "\xfd", DONT = "\xfe", WILL = "\xfb", WONT = "\xfc", SB = "\xfa", SE = "\xf0";
// Option codes for the cases; the stream is expected to refuse each of them the same way,
// whichever it is.
const std::string ECHO_ = "\x01", SGA = "\x03", TTYPE = "\x18", NAWS = "\x1f";

// One case: the reads fed in order, the finished lines expected out, the text still waiting
// without a line end, and every reply the stream must send back, joined across all reads.
struct StreamCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
    std::string partial;
    std::string replies;
};

// Rows with NUL bytes use the s suffix, or the literal would end at the first NUL. In "LF CR is
// two ends" the CR after an LF begins a new, empty line. In "each option answered once", TTYPE is
// asked twice and ECHO offered twice, yet each refusal appears once, in first-seen order. In the
// last row, the CR after a split IAC DO is read as the option byte: it is answered with WONT and
// never ends a line.
const StreamCase kCases[] = {
    {"CR LF lines", {"one\r\ntwo\r\n"}, {"one", "two"}, "", ""},
    {"LF lines", {"one\ntwo\n"}, {"one", "two"}, "", ""},
    {"CR lines", {"one\rtwo\r"}, {"one", "two"}, "", ""},
    {"CR LF split between reads", {"one\r", "\ntwo\r", "\n"}, {"one", "two"}, "", ""},
    {"LF CR is two ends", {"one\n\rtwo\n"}, {"one", "", "two"}, "", ""},
    {"empty lines stay", {"\r\n\r\n"}, {"", ""}, "", ""},
    {"CR NUL is a line end", {"one\r\0two\r\n"s}, {"one", "two"}, "", ""},
    {"NUL bytes dropped", {"D\0X\0 de\0\0\r\n"s}, {"DX de"}, "", ""},
    {"prompt waits as partial", {"Hello\r\n", "login: "}, {"Hello"}, "login: ", ""},
    {"DO refused with WONT", {IAC + DO + ECHO_ + "hi\r\n"}, {"hi"}, "", IAC + WONT + ECHO_},
    {"WILL refused with DONT", {IAC + WILL + SGA + "hi\r\n"}, {"hi"}, "", IAC + DONT + SGA},
    {"WONT and DONT need no answer", {IAC + WONT + ECHO_ + IAC + DONT + SGA + "x\n"}, {"x"}, "", ""},
    {"each option answered once",
     {IAC + DO + TTYPE + IAC + DO + TTYPE + IAC + WILL + ECHO_ + IAC + WILL + ECHO_ + IAC + DO + NAWS},
     {},
     "",
     IAC + WONT + TTYPE + IAC + DONT + ECHO_ + IAC + WONT + NAWS},
    {"negotiation split byte by byte", {IAC, DO, TTYPE, "a", "\r", "\n"}, {"a"}, "", IAC + WONT + TTYPE},
    {"sub-negotiation skipped", {"a" + IAC + SB + TTYPE + "\x01" + IAC + SE + "b\r\n"}, {"ab"}, "", ""},
    {"escaped 255 inside sub-negotiation", {"a" + IAC + SB + "x" + IAC + IAC + "y" + IAC + SE + "b\n"}, {"ab"}, "", ""},
    {"escaped 255 is data", {"a" + IAC + IAC + "b\n"}, {"a\xff" "b"}, "", ""},
    {"other commands ignored", {"a" + IAC + "\xf9" + "b" + IAC + "\xf1" + "c\n"}, {"abc"}, "", ""},
    {"line ends inside a negotiation do not count", {"a" + IAC + DO, "\r" + "b\n"s}, {"ab"}, "", IAC + WONT + "\r"},
};

// Empty fixture; each row of kCases runs as its own named test.
class Stream : public ::testing::TestWithParam<StreamCase> {};

// Replies and lines are drained after every read, not once at the end. The joined replies only
// match if each takeReplies call hands back just what is new since the last one.
TEST_P(Stream, GivesLinesAndAnswers)
{
    const StreamCase& c = GetParam();
    net::ClusterStream stream;
    std::vector<std::string> lines;
    std::string replies;
    for (const auto& piece : c.pieces) {
        stream.feed(piece);
        replies += stream.takeReplies();
        while (stream.hasLine())
            lines.push_back(stream.nextLine());
    }
    EXPECT_EQ(lines, c.lines);
    // partial is whatever follows the last line end, such as the "login: " prompt that never gets
    // one.
    EXPECT_EQ(stream.partial(), c.partial);
    EXPECT_EQ(replies, c.replies);
}

// gtest test names may hold only letters, digits and underscores, so every other byte of the case
// name becomes '_'; "CR LF lines" turns into "CR_LF_lines". The unsigned char cast keeps isalnum
// defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Telnet, Stream, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// The 6-byte "DX de " plus 16 chunks of 65536 bytes make one line of 1048582 bytes. Only kMaxLine
// bytes are kept: partial stays within that bound after every read, the line keeps its beginning,
// and the rest is counted as dropped.
TEST(ClusterStream, AMegabyteLineKeepsItsStartAndTheNextLineComesWhole)
{
    net::ClusterStream stream;
    const std::string chunk(64 * 1024, 'x');
    stream.feed("DX de ");
    for (int i = 0; i < 16; ++i) {
        stream.feed(chunk);
        EXPECT_LE(stream.partial().size(), net::ClusterStream::kMaxLine);
    }
    stream.feed("\r\nnext\r\n");
    // The cut line and "next" both come out: cutting the long line must not swallow the line after
    // it.
    ASSERT_EQ(stream.linesWaiting(), 2u);
    const std::string first = stream.nextLine();
    EXPECT_EQ(first.size(), net::ClusterStream::kMaxLine);
    EXPECT_EQ(first.substr(0, 7), "DX de x");
    EXPECT_EQ(stream.nextLine(), "next");
    EXPECT_EQ(stream.truncatedLines(), 1u);
    EXPECT_EQ(stream.droppedBytes(), 16 * chunk.size() + 6 - net::ClusterStream::kMaxLine);
}

TEST(ClusterStream, ClearForgetsTheOldConnection)
{
    net::ClusterStream stream;
    stream.feed(IAC + DO + ECHO_ + "half a li");
    // clear drops the half line and the unsent WONT, and also forgets that ECHO was already
    // refused, which is why the next DO ECHO is answered again instead of being ignored as a
    // repeat.
    stream.clear();
    EXPECT_EQ(stream.partial(), "");
    EXPECT_EQ(stream.takeReplies(), "");
    // The new connection gets its own answer.
    stream.feed(IAC + DO + ECHO_);
    EXPECT_EQ(stream.takeReplies(), IAC + WONT + ECHO_);
}

} // namespace
} // namespace hanto::test
