#include "text/Cp932.h"
#include "text/AsciiCase.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace hanto::text;

TEST(Cp932, RoundTripOfJapaneseAndHalfWidthKana)
{
    const std::string samples[] = {"ALLJAコンテスト", "ﾊﾞﾝﾄﾞ", "東京都 千代田区", "abc", ""};
    for (const auto& s : samples)
        EXPECT_EQ(fromCp932(toCp932(s)), s);
    EXPECT_EQ(toCp932("ア"), "\x83\x41");
    EXPECT_EQ(toCp932("ｱ"), "\xB1");
}

TEST(Cp932, BadBytesNeverThrowOrVanish)
{
    EXPECT_EQ(fromCp932("a\x81"), "a\xEF\xBF\xBD");
    EXPECT_EQ(toCp932("a\xFF" "b"), "a?b");
}

TEST(Cp932, CuttingNeverSplitsADoubleByteCharacter)
{
    std::string s = toCp932("ab東京");   // a b [2] [2] = 6 bytes
    ASSERT_EQ(s.size(), 6u);
    struct Case { std::size_t cap, expect; };
    for (auto c : {Case{6, 6}, Case{5, 4}, Case{4, 4}, Case{3, 2}, Case{2, 2}, Case{0, 0}, Case{9, 6}})
        EXPECT_EQ(cutToBytes(s, c.cap).size(), c.expect) << c.cap;
    // Half-width kana are single bytes even though they are above 0x80.
    EXPECT_EQ(fitLength(toCp932("ｱｲｳ"), 2), 2u);
}

// Upper case for callsigns and commands: ASCII letters only, and never the
// second byte of a double-byte character that happens to look like one.
TEST(AsciiCase, UpperCaseLeavesDoubleByteCharactersWhole)
{
    struct Case {
        const char* utf8;
        const char* expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"ja1zlo/1", "JA1ZLO/1"},
             {"値", "値"},               // 0x92 'l'
             {"a値b", "A値B"},
             {"ｶﾀｶﾅ", "ｶﾀｶﾅ"},           // single-byte kana are no letters
             {"", ""},
         })
        EXPECT_EQ(hanto::text::upperAscii(hanto::text::toCp932(c.utf8)), hanto::text::toCp932(c.expected))
            << c.utf8;
    // A lead byte at the very end does not read past the text.
    EXPECT_EQ(hanto::text::upperAscii("ab\x92"), "AB\x92");
}
