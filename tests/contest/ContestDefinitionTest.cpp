/*
 * Tests how contest definitions are read and how the document's contest header is imported and
 * edited. Definition lines are split into words with quote grouping, and sent-number templates
 * expand $V, $Q and $P. applyContestDefinitionText sets the template, data table, cut and nrg from
 * keyed lines. Definition files in the data folder are listed by their name line, data-file
 * settings are resolved into that folder, and the shipped definitions load with their tables. The
 * last part builds binary headers by hand to drive importContestData, and scripts the host's
 * dialogs to drive editContestData and the bulk sent-number change.
 */
#include "document/ContestData.h"
#include "contest/ContestDefinition.h"
#include "text/Words.h"
#include "FakeHost.h"
#include "TempDir.h"
#include "platform/Settings.h"
#include "log/BinaryLog.h"
#include "document/CHantoDoc.h"
#include "document/DocumentDialogs.h"
#include "text/Cp932.h"
#include "QsoFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <cstring>

namespace hanto {
namespace {

using test::FakeHost;
using test::TempDir;

TEST(SplitWords, Cases)
{
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    // Words break only at spaces and line ends. A quote at the start of a word groups text up to
    // the closing quote and is removed. Quotes met inside a word are kept along with the space
    // they enclose. A lone quote yields nothing, and an unterminated one yields the rest of the
    // line.
    const Case cases[] = {
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"  nr   $V$P  ", {"nr", "$V$P"}},
        {"nr\t$V$P", {"nr\t$V$P"}},               // a TAB is an ordinary character
        {"one\r\ntwo\n", {"one", "two"}},
        {"ab\"c d\"e f", {"ab\"c d\"e", "f"}},      // quotes inside a word stay
        {"\"quoted\"", {"quoted"}},
        {"", {}},
        {"   ", {}},
        {"\"", {}},
        {"\"unterminated quote", {"unterminated quote"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::splitWords(c.line), c.words) << c.line;
}

TEST(SplitWords, ArbitraryBytesGiveCleanWords)
{
    // The fixed seed makes the 2000 random lines the same on every run. The alphabet mixes
    // separators, quotes, NUL and bytes above 0x7F.
    std::mt19937 rng(5);
    const char alphabet[] = {' ', '"', '\r', '\n', '\t', 'a', ';', '\0', '\x82', '\xA0'};
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        const int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i)
            line.push_back(alphabet[rng() % sizeof alphabet]);
        for (const auto& word : text::splitWords(line)) {
            // No word may be empty or longer than its line. The same line passed to
            // applyContestDefinitionText must return without throwing.
            EXPECT_FALSE(word.empty()) << line;
            EXPECT_LE(word.size(), line.size());
        }
        ContestDefinitionValues v;
        applyContestDefinitionText(line, AppPaths("/p"), v);
    }
}

TEST(SentNumberTemplate, MacrosAreReplacedInOrder)
{
    struct Case {
        const char* tmpl;
        const char* sent;
    };
    // The prefecture is "13" and the city "1301". $P expands to nothing here, and a macro that is
    // not known, such as $X, is kept as written.
    const Case cases[] = {
        {"$V$P", "13"},
        {"$Q$P", "1301"},
        {"$V-$V", "13-13"},
        {"599$Q", "5991301"},
        {"001", "001"},
        {"$P$P", ""},
        {"", ""},
        {"$X$V", "$X13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeSentNumber(c.tmpl, "13", "1301"), c.sent) << c.tmpl;
    // "$V" is replaced first, so a prefecture code that spells "$Q" is expanded
    // again; the city code is not.
    EXPECT_EQ(makeSentNumber("$V", "$Q", "77"), "77");
    EXPECT_EQ(makeSentNumber("$Q", "77", "$V"), "$V");
}

TEST(SentNumberTemplate, PowerContestIsATemplateEndingInDollarP)
{
    // The template must end with the two characters "$P" after another macro; "$P$V" and a plain
    // "P" do not count.
    EXPECT_TRUE(isPowerContest("$V$P"));
    EXPECT_TRUE(isPowerContest("$Q$P"));
    EXPECT_FALSE(isPowerContest("$P$V"));
    EXPECT_FALSE(isPowerContest("$V"));
    EXPECT_FALSE(isPowerContest("P"));
    EXPECT_FALSE(isPowerContest(""));
}

class DefinitionFiles : public ::testing::Test {
protected:
    TempDir dir;
    AppPaths paths{dir.path()};
    void SetUp() override { std::filesystem::create_directories(paths.dat()); }
    ContestDefinitionValues apply(std::string_view text)
    {
        ContestDefinitionValues v;
        // Seeding "old" values lets each case show which lines left the template and data file
        // untouched.
        v.sendTemplate = "old";
        v.datFile = "old.dat";
        applyContestDefinitionText(text, paths, v);
        return v;
    }
};

TEST_F(DefinitionFiles, KeysSetTemplateAndTable)
{
    // Keys match in any case and SENDNR sets the template like nr. The "#" name line is not a key,
    // and text after ";" is dropped, leaving "100". dat names a file in the data folder with
    // ".dat" added.
    auto v = apply("#Test\r\nSENDNR 100;serial\r\ndat aja\r\n");
    EXPECT_EQ(v.sendTemplate, "100");
    EXPECT_EQ(v.datFile, (paths.dat() / "aja.dat").string());

    v = apply("nr $V$P\nnr $Q$P\n");        // later lines override earlier ones
    EXPECT_EQ(v.sendTemplate, "$Q$P");

    v = apply("dat\n");                     // no value: a file name without stem
    EXPECT_EQ(v.datFile, (paths.dat() / ".dat").string());

    v = apply("nr\t$V$P\n");                // one word, no known key
    EXPECT_EQ(v.sendTemplate, "old");

    // A quoted value keeps its space, and words after it are ignored. cut takes the leading digits
    // of "12abc". power and unknown keys leave the data file alone.
    v = apply("Nr \"$V $P\" ignored\ncut 12abc\nnrg 5\npower H\nunknown x\n");
    EXPECT_EQ(v.sendTemplate, "$V $P");
    EXPECT_EQ(v.cut, 12);
    EXPECT_EQ(v.nrg, "5");
    EXPECT_EQ(v.datFile, "old.dat");

    // A value that is only a comment leaves an empty template.
    v = apply("nr ;only a comment\n");
    EXPECT_EQ(v.sendTemplate, "");
}

TEST_F(DefinitionFiles, ListingOffersFilesWithANameLine)
{
    // Only files whose extension is cfg, in any case, and that have a "#" line are listed. The
    // name is everything after "#", so a.cfg's name keeps its leading space, and comment lines
    // before it are skipped. Names are CP932 bytes and are converted back for comparing.
    dir.write("dat/a.cfg", "; comment\r\n# " + text::toCp932("全市") + "\r\nnr $Q$P\r\n");
    dir.write("dat/b.CFG", "#" + text::toCp932("ALLJAコンテスト") + "\nnr $V$P\n");
    dir.write("dat/c.cfg", "nr 001\n");            // no name line: not offered
    dir.write("dat/d.txt", "#Not a definition\n");
    auto list = listContestDefinitions(paths);
    std::vector<std::string> names;
    for (const auto& c : list)
        names.push_back(text::fromCp932(c.name));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{" 全市", "ALLJAコンテスト"}));

    ContestDefinitionValues v;
    // applyContestDefinition returns false for a file it cannot open.
    EXPECT_FALSE(applyContestDefinition(paths.dat() / "missing.cfg", paths, v));
    EXPECT_TRUE(applyContestDefinition(paths.dat() / "a.cfg", paths, v));
    EXPECT_EQ(v.sendTemplate, "$Q$P");
}

TEST_F(DefinitionFiles, ListingWithoutDataFolderIsEmpty)
{
    AppPaths nowhere(dir.path() / "missing");
    EXPECT_TRUE(listContestDefinitions(nowhere).empty());
}

TEST_F(DefinitionFiles, DataFileSettingFromAnotherSystemFindsTheShippedFile)
{
    dir.write("dat/aja.dat", "01 x\n");
    // A path from another machine is matched by file name to the copy in this data folder. A path
    // already there maps to itself, and an empty setting maps to an empty path.
    EXPECT_EQ(resolveDataFile("C:\\Program Files\\zLog\\dat\\aja.dat", paths), paths.dat() / "aja.dat");
    EXPECT_EQ(resolveDataFile((paths.dat() / "aja.dat").string(), paths), paths.dat() / "aja.dat");
    EXPECT_EQ(resolveDataFile("", paths), std::filesystem::path());
}

TEST(ShippedData, DefinitionsAndTablesLoad)
{
    // Uses the source tree's data: every listed definition must load, have a template and name a
    // table with entries.
    AppPaths shipped(HANTO_SOURCE_DIR);
    auto list = listContestDefinitions(shipped);
    ASSERT_GE(list.size(), 3u);
    bool allja = false;
    for (const auto& choice : list) {
        ContestDefinitionValues v;
        ASSERT_TRUE(applyContestDefinition(choice.file, shipped, v));
        EXPECT_FALSE(v.sendTemplate.empty()) << choice.file;
        MultiplierTable table;
        EXPECT_GT(table.load(v.datFile), 0u) << v.datFile;
        if (text::fromCp932(choice.name) == "ALLJAコンテスト") {
            allja = true;
            EXPECT_EQ(v.sendTemplate, "$V$P");
            // The ALLJA table holds 61 entries (14 + 47), and both its three-digit and two-digit
            // codes are found.
            EXPECT_EQ(table.size(), 14u + 47u);
            ASSERT_NE(table.findEntry("101"), nullptr);
            EXPECT_EQ(text::fromCp932(table.findEntry("101")->name), "宗谷");
            EXPECT_EQ(text::fromCp932(table.findEntry("10")->name), "東京");
            EXPECT_EQ(table.findEntry("48")->number, 48);
            EXPECT_TRUE(table.isValidReceivedNumber("114H", v.sendTemplate));
        }
    }
    EXPECT_TRUE(allja);
    CallsignTable spc;
    // The super-check file must yield more than ten calls.
    EXPECT_GT(spc.loadSuperCheck(shipped.dat() / "zlog.spc"), 10u);
}

// ---- contest data ------------------------------------------------------------

class ContestDataTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeHost host;
    Settings settings;
    CHantoDoc doc{host, settings, AppPaths(dir.path())};

    static std::string header(std::string_view call, std::string_view contest, std::uint16_t zone,
                              std::int16_t coefficient, double version = 2.3)
    {
        // Lays out 256 bytes: version as a host-order double at 0, call length at 8 with text from
        // 9, zone little-endian at 84 and coefficient at 86. The contest-name length is at 175
        // with text from 176, and every other byte is zero.
        std::string h(256, '\0');
        std::memcpy(h.data(), &version, 8);
        h[8] = static_cast<char>(call.size());
        std::memcpy(h.data() + 9, call.data(), call.size());
        h[84] = static_cast<char>(zone & 0xFF);
        h[85] = static_cast<char>(zone >> 8);
        std::memcpy(h.data() + 86, &coefficient, 2);
        h[175] = static_cast<char>(contest.size());
        std::memcpy(h.data() + 176, contest.data(), contest.size());
        return h;
    }
};

TEST_F(ContestDataTest, ImportTakesTheHeaderValues)
{
    // Zone 0xFFFF is read as UTC, while 0x0001 in the second import below is not.
    auto file = dir.write("a.ZLO", header("JA1ZLO", "ALLJA", 0xFFFF, -3) + std::string(256, 'x'));
    host.fileAnswers.push_back(file.string());
    doc.setModified(false);
    // The import marks the document modified, although it was saved as clean.
    EXPECT_TRUE(importContestData(doc));
    EXPECT_EQ(doc.header.stationCallsign, "JA1ZLO");
    EXPECT_EQ(doc.header.contestName, "ALLJA");
    EXPECT_TRUE(doc.header.utc);
    EXPECT_EQ(doc.header.coefficient, -3);
    EXPECT_DOUBLE_EQ(doc.header.version, 2.3);
    EXPECT_TRUE(doc.isModified());
    ASSERT_EQ(host.fileRequests.size(), 1u);
    EXPECT_EQ(host.fileRequests[0].title, "コンテストデータのインポート");
    EXPECT_EQ(host.fileRequests[0].filter, "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ (*.ZLO)|*.ZLO||");

    LogHeader h;
    importContestHeader(header("X", "Y", 0x0001, 0), h);
    EXPECT_FALSE(h.utc);
}

TEST_F(ContestDataTest, ServerFilesAreRefusedAndChangeNothing)
{
    doc.header.stationCallsign = "JA1OWN";
    // A header whose contest name is "ZServer log" is refused with a message, and no field is
    // copied.
    auto file = dir.write("s.ZLO", header("JA1SRV", "ZServer log", 0, 5));
    host.fileAnswers.push_back(file.string());
    EXPECT_FALSE(importContestData(doc));
    EXPECT_EQ(host.lastMessage(), "このファイルのコンテストデータは使えません。");
    EXPECT_EQ(doc.header.stationCallsign, "JA1OWN");
}

TEST_F(ContestDataTest, ShortMissingOrCancelledImportsAreHarmless)
{
    // A cancelled file dialog and a missing file both return false without a message.
    host.fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(importContestData(doc));
    host.fileAnswers.push_back((dir.path() / "missing.ZLO").string());
    EXPECT_FALSE(importContestData(doc));
    EXPECT_TRUE(host.messages.empty());
    // A length byte pointing past the end of a short file reads only what is there.
    std::string shortFile = header("JA1ABC", "", 0, 0).substr(0, 20);
    // The length byte claims 200 bytes, but only 11 follow offset 9 in this 20-byte file, so the
    // call read is bounded by the file.
    shortFile[8] = static_cast<char>(200);
    host.fileAnswers.push_back(dir.write("short.ZLO", shortFile).string());
    EXPECT_TRUE(importContestData(doc));
    EXPECT_LE(doc.header.stationCallsign.size(), 12u);
}

TEST_F(ContestDataTest, DialogEditsAndCancelKeeps)
{
    doc.header.stationCallsign = "JA1ABC";
    doc.header.version = 1.5;
    doc.setModified(false);
    // The script checks that the dialog opens with the header's values, then changes them all;
    // version is only shown.
    host.dialogScript.push_back([](Dialog& d) {
        auto& c = dynamic_cast<ContestDataDialog&>(d);
        EXPECT_EQ(c.callsign, "JA1ABC");
        EXPECT_DOUBLE_EQ(c.version, 1.5);
        c.callsign = "JH1XYZ";
        c.contestName = "全市全郡";
        c.utc = true;
        c.coefficient = 7;
        c.version = 9;   // read-only: not stored
        return true;
    });
    EXPECT_TRUE(editContestData(doc));
    EXPECT_EQ(doc.header.stationCallsign, "JH1XYZ");
    EXPECT_EQ(doc.header.contestName, text::toCp932("全市全郡"));
    EXPECT_TRUE(doc.header.utc);
    EXPECT_EQ(doc.header.coefficient, 7);
    EXPECT_DOUBLE_EQ(doc.header.version, 1.5);
    EXPECT_TRUE(doc.isModified());

    // A dialog that returns false leaves the header and the modified flag as they were.
    doc.setModified(false);
    host.dialogScript.push_back([](Dialog& d) {
        dynamic_cast<ContestDataDialog&>(d).callsign = "NO";
        return false;
    });
    EXPECT_FALSE(editContestData(doc));
    EXPECT_EQ(doc.header.stationCallsign, "JH1XYZ");
    EXPECT_FALSE(doc.isModified());
}

TEST_F(ContestDataTest, ALowerCaseCallsignIsStoredInUpperCase)
{
    // A callsign typed in lower case is stored upper-cased, including the part after "/".
    host.dialogScript.push_back([](Dialog& d) {
        dynamic_cast<ContestDataDialog&>(d).callsign = "jh1xyz/2";
        return true;
    });
    EXPECT_TRUE(editContestData(doc));
    EXPECT_EQ(doc.header.stationCallsign, "JH1XYZ/2");
}

TEST_F(ContestDataTest, BulkChangeOfTheSentNumber)
{
    doc.appendQso(test::makeQso({}));
    doc.appendQso(test::makeQso({.call = "JA2AAA"}));
    // The dialog is expected to open with "13H". The new value replaces the sent number in every
    // QSO.
    host.dialogScript.push_back([](Dialog& d) {
        auto& s = dynamic_cast<SentNumberDialog&>(d);
        EXPECT_EQ(s.sentNumber, "13H");
        s.sentNumber = "10M";
        return true;
    });
    doc.setModified(false);
    doc.bulkChangeSentNumber();
    EXPECT_EQ(doc.qso(0).sentNumber, "10M");
    EXPECT_EQ(doc.qso(1).sentNumber, "10M");
    // The change is in the log file before the command returns.
    EXPECT_FALSE(doc.isModified());
    // The file on disk equals binaryLogBytes, so the whole log was written and the document is
    // clean again.
    EXPECT_EQ(test::TempDir::read(doc.fileName()), doc.binaryLogBytes());
}

} // namespace
} // namespace hanto
