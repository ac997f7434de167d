// hanto-convert: the same readers as Open, the export kinds by option or extension.
#include "document/ConvertCommand.h"
#include "document/AnalysisCommand.h"
#include "document/ExportFlow.h"
#include "text/Cp932.h"

#include "FormatsFixture.h"

#include <map>
#include <sstream>

using namespace hanto;
using namespace hanto::test;

// Adds to the formats fixture two string streams and a run helper that clears both before each
// call, so every check sees only that run's output.
class ConvertTest : public FormatsTest {
protected:
    std::ostringstream out, err;
    int run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        return runConvert(args, out, err);
    }
};

TEST_F(ConvertTest, ConvertsEveryReadableFormatToEveryKind)
{
    fillGolden(*doc);
    std::string zlo = write("in.zlo", doc->binaryLogBytes());
    std::string all = write("in.all", readFixture("golden.all"));
    // A binary log converted to the text layout must equal what the text writer gives for the same
    // file opened as a document. The text fixture then converts back to itself byte for byte.
    ASSERT_EQ(run({zlo, path("out.all")}), kConvertOk) << err.str();
    auto fromBinary = newDoc();
    ASSERT_TRUE(fromBinary->load(zlo, LoadMode::Open));
    EXPECT_EQ(TempDir::read(path("out.all")), winTextLogBytes(*fromBinary));
    ASSERT_EQ(run({all, path("back.all")}), kConvertOk) << err.str();
    EXPECT_EQ(TempDir::read(path("back.all")), readFixture("golden.all"));
    // The summary on standard output gives the QSO count, six here.
    EXPECT_NE(out.str().find("6 QSO"), std::string::npos) << out.str();

    // Kind 4 is left out here and is also absent from the kind list. Only kinds with a golden
    // fixture are compared byte for byte; the others need only succeed.
    for (int kind : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
        std::string target = path("k" + std::to_string(kind) + ".out");
        // The binary log keeps every field the exports write.
        ASSERT_EQ(run({zlo, target, "--kind", std::to_string(kind), "--callsign", "JA1ZLO",
                       "--contest", "JIDX-CW", "--category", "SINGLE-OP ALL HIGH", "--name",
                       "Taro Yamada"}),
                  kConvertOk)
            << kind << err.str();
        const std::map<int, const char*> golden = {
            {5, "golden.cbr"},
            {6, "golden.spc"},
            {7, "golden.hamlog-old.txt"},
            {8, "golden.hamlog-445.txt"},
            {9, "golden.hamlog-500.txt"},
            {10, "golden.logtaro.csv"}};
        if (auto it = golden.find(kind); it != golden.end()) {
            EXPECT_EQ(TempDir::read(target), readFixture(it->second)) << kind;
        }
    }
}

TEST_F(ConvertTest, ReadsCabrilloAndDosText)
{
    std::string cbr = write("in.cbr", readFixture("golden.cbr"));
    ASSERT_EQ(run({cbr, path("c.cbr"), "--name", "Taro Yamada", "--category",
                   "SINGLE-OP ALL HIGH"}),
              kConvertOk)
        << err.str();
    // Header values default to the file's own CONTEST and CALLSIGN lines.
    std::string back = TempDir::read(path("c.cbr"));
    EXPECT_NE(back.find("CONTEST: JIDX-CW\r\nCALLSIGN: JA1ZLO\r\n"), std::string::npos) << back;
    std::string txt = write("in.txt", readFixture("golden.txt"));
    ASSERT_EQ(run({txt, path("d.txt")}), kConvertOk) << err.str();
    EXPECT_EQ(TempDir::read(path("d.txt")), readFixture("golden.txt"));
}

TEST_F(ConvertTest, AdifByExtensionOrKindAndBack)
{
    fillGolden(*doc);
    std::string zlo = write("in.zlo", doc->binaryLogBytes());
    // ADIF is chosen either by the .adi or .ADIF extension, or by kind 11 for any other name. Each
    // run names the format on standard output.
    for (const char* name : {"out.adi", "out.ADIF"}) {
        ASSERT_EQ(run({zlo, path(name)}), kConvertOk) << err.str();
        std::string adif = TempDir::read(path(name));
        EXPECT_NE(adif.find("<PROGRAMID:5>Hanto"), std::string::npos) << name;
        EXPECT_NE(out.str().find("(ADIFﾌｧｲﾙ)"), std::string::npos) << out.str();
    }
    ASSERT_EQ(run({zlo, path("k11.out"), "--kind", "11"}), kConvertOk) << err.str();
    EXPECT_NE(TempDir::read(path("k11.out")).find("<CALL:8>JA1ABC/1"), std::string::npos);

    // An ADIF file converts into the other kinds: Japan time again, as exported.
    ASSERT_EQ(run({path("out.adi"), path("back.all")}), kConvertOk) << err.str();
    auto back = newDoc();
    ASSERT_TRUE(back->load(path("back.all"), LoadMode::Open));
    ASSERT_EQ(back->count(), doc->count());
    for (std::size_t i = 0; i < doc->count(); ++i) {
        EXPECT_EQ(back->qso(i).callsign, doc->qso(i).callsign);
        EXPECT_EQ(back->qso(i).time, doc->qso(i).time);
        EXPECT_EQ(back->qso(i).band, doc->qso(i).band);
    }

    // Without arguments, the usage text on the error stream lists kind 11 among the kinds.
    run({});
    EXPECT_NE(err.str().find("11 ADI (ADIF)"), std::string::npos) << err.str();
}

TEST_F(ConvertTest, FailuresExitNonZeroWithTheMessage)
{
    std::string unknown = write("x.dat", "hello world\n");
    // Each failure returns kConvertFailed and writes its reason to the error stream. Where
    // checked, no output file is created.
    EXPECT_EQ(run({unknown, path("o.all")}), kConvertFailed);
    EXPECT_NE(err.str().find("ﾌｧｲﾙの形式が不明です。"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(path("o.all")));

    EXPECT_EQ(run({path("missing.zlo"), path("o.all")}), kConvertFailed);
    EXPECT_NE(err.str().find("を読み込めません"), std::string::npos) << err.str();

    std::string csv = write("x.csv", "a,b,c,d,e,f,g,h,i,j,k\n");
    EXPECT_EQ(run({csv, path("o.all")}), kConvertFailed);
    EXPECT_NE(err.str().find("ファイル " + csv + " は書き出し専用の形式"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("ログとして読み込めません。"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("ADIFﾌｧｲﾙ"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(path("o.all")));

    std::string small = write("s.all", "zL");
    EXPECT_EQ(run({small, path("o.all")}), kConvertFailed);
    EXPECT_NE(err.str().find("ﾌｧｲﾙが短すぎます。"), std::string::npos);

    // A wrong argument count, an unsupported output extension, kind 4, a missing or non-numeric
    // kind value, and an unknown option all give kConvertUsage along with the usage line.
    const std::vector<std::string> usages[] = {
        {}, {"a"}, {"a", "b.all", "c"}, {"a", "b.doc"}, {"a", "b.all", "--kind", "4"},
        {"a", "b.all", "--kind"}, {"a", "b.all", "--bogus"}, {"a", "b.all", "--kind", "2x"}};
    for (const auto& args : usages) {
        EXPECT_EQ(run(args), kConvertUsage);
        EXPECT_NE(err.str().find("usage: hanto-convert"), std::string::npos);
    }
}

TEST_F(ConvertTest, ListsEveryExportKindWhenRunWithoutArguments)
{
    EXPECT_EQ(run({}), kConvertUsage);
    const char* lines[] = {
        "   1 ZLO (zLog for Windows binary): .ZLO\n",
        "   2 ALL (zLog for Windows text): .ALL\n",
        "   3 TXT (zLog for DOS text): .TXT\n",
        "   5 CBR (Cabrillo): .CBR\n",
        "   6 SPC (zLog super check): .SPC\n",
        "   7 TXT (Turbo HAMLOG CSV, old layout): --kind only\n",
        "   8 TXT (Turbo HAMLOG CSV, 4.45 and later): --kind only\n",
        "   9 TXT (Turbo HAMLOG CSV, 5.00 and later): --kind only\n",
        "  10 CSV (ログ太郎のパパ v8 CSV): .CSV\n",
        "  11 ADI (ADIF): .ADI .ADIF\n",
        "  12 TXT (JARL electronic log): --kind only\n",
        "kind names (--kind NAME): zlo=1 all=2 dos=3 cabrillo=5 spc=6 hamlog-old=7 hamlog-445=8 "
        "hamlog-500=9 logtaro=10 adif=11 jarl=12\n",
    };
    // Each search starts where the previous line was found, so the lines must appear in this
    // order.
    std::size_t at = 0;
    for (const char* line : lines) {
        std::size_t found = err.str().find(line, at);
        ASSERT_NE(found, std::string::npos) << line << err.str();
        at = found;
    }
    // No kind 4 entry appears anywhere in the list.
    EXPECT_EQ(err.str().find("   4 "), std::string::npos) << err.str();
}

// The CSV files hanto-convert writes for other loggers are not a way back in.
TEST_F(ConvertTest, CsvInputIsRefusedWithANonZeroExit)
{
    fillGolden(*doc);
    std::string zlo = write("in.zlo", doc->binaryLogBytes());
    // Kinds 7 to 10 write CSV files that the converter refuses to read back. The message names the
    // file and the write-only CSV formats, nothing goes to standard output, and no target file is
    // made.
    for (const char* kind : {"7", "8", "9", "10"}) {
        SCOPED_TRACE(kind);
        std::string csv = path(std::string("k") + kind + ".csv");
        ASSERT_EQ(run({zlo, csv, "--kind", kind}), kConvertOk) << err.str();
        EXPECT_EQ(run({csv, path("back.zlo")}), kConvertFailed);
        EXPECT_NE(err.str().find("ファイル " + csv +
                                 " は書き出し専用の形式 (Turbo HAMLOG用 CSVﾌｧｲﾙ、ログ太郎のパパv8用 "
                                 "CSVﾌｧｲﾙ) なので、ログとして読み込めません。"),
                  std::string::npos)
            << err.str();
        EXPECT_FALSE(std::filesystem::exists(path("back.zlo")));
        EXPECT_TRUE(out.str().empty());
    }
}

TEST_F(ConvertTest, AnalysisWritesAllEightFilesIntoTheFolder)
{
    fillGolden(*doc);
    const std::string zlo = write("contest.zlo", doc->binaryLogBytes());
    // The folder is made when missing, nested too.
    const std::filesystem::path folder = dir / "reports" / "2024";
    // With --analysis the target is a folder, created along with any missing parents.
    ASSERT_EQ(run({zlo, folder.string(), "--analysis"}), kConvertOk) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();

    // The same files the analysis dialog writes for the same log, with the
    // program's data as the converter finds it.
    auto reference = std::make_unique<CHantoDoc>(host, settings, AppPaths::fromEnvironment());
    ASSERT_TRUE(reference->load(zlo, LoadMode::Open));
    const std::filesystem::path expected = dir / "expected";
    std::filesystem::create_directories(expected);
    ASSERT_TRUE(writeAllAnalysisFiles(*reference, expected).ok());
    // Each of the eight files must exist, be non-empty, match what writeAllAnalysisFiles writes
    // for the same log, and be listed on standard output.
    for (const char* extension : {"ZAF", "ZAA", "ZAG", "ZAM", "ZAQ", "ZAD", "ZCN", "ZOP"}) {
        const std::string name = std::string("contest.") + extension;
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_FALSE(TempDir::read(folder / name).empty()) << name;
        EXPECT_EQ(TempDir::read(folder / name), TempDir::read(expected / name)) << name;
        // The message lists every file written.
        EXPECT_NE(out.str().find("  " + (folder / name).string() + "\n"), std::string::npos)
            << out.str();
    }
    EXPECT_NE(out.str().find("6 QSO, 8 analysis files written:"), std::string::npos) << out.str();
}

TEST_F(ConvertTest, AnalysisSaysWhyNothingWasWritten)
{
    // A log without QSOs.
    const std::string empty = write("empty.zlo", doc->binaryLogBytes());
    // The fixture document before filling has no QSOs, so the analysis fails with the no-data
    // message and writes nothing.
    EXPECT_EQ(run({empty, path("out"), "--analysis"}), kConvertFailed);
    EXPECT_NE(err.str().find("データがありません。"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(path("out/empty.ZAF")));

    // A file where the folder should be.
    fillGolden(*doc);
    const std::string zlo = write("contest.zlo", doc->binaryLogBytes());
    // A regular file standing where the folder should be makes the run fail before any file is
    // written, with nothing on standard output.
    const std::string file = write("taken", "x");
    EXPECT_EQ(run({zlo, file, "--analysis"}), kConvertFailed);
    EXPECT_NE(err.str().find(file + " is not a folder that can be written"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("no analysis file written"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());

    // Export options have no meaning for the analysis.
    EXPECT_EQ(run({zlo, path("out"), "--analysis", "--kind", "1"}), kConvertUsage);
    EXPECT_NE(err.str().find("--analysis writes the analysis files only"), std::string::npos);
}

// The JARL electronic log by name or number, the summary values from the
// options, the contest's rules from --definition.
TEST_F(ConvertTest, JarlLogByKindNameWithTheSummaryOptions)
{
    fillGolden(*doc);
    std::string zlo = write("in.zlo", doc->binaryLogBytes());
    // The same options given with kind name jarl and with number 12 must give byte-identical
    // files. The content is checked after CP932 decoding, and the newline in the address comes out
    // as CRLF inside the address element.
    ASSERT_EQ(run({zlo, path("byname.txt"), "--kind", "jarl", "--category", "CAM", "--name", "山田 太郎",
                   "--address", "東京都\n千代田区", "--email", "ja1zlo@example.jp", "--power", "100",
                   "--opcall", "JH1XYZ", "--operators", "JA1ZLO JH1XYZ", "--date", "2025-04-28",
                   "--signature", "山田", "--oath", "誓います"}),
              kConvertOk)
        << err.str();
    ASSERT_EQ(run({zlo, path("bynumber.txt"), "--kind", "12", "--category", "CAM", "--name", "山田 太郎",
                   "--address", "東京都\n千代田区", "--email", "ja1zlo@example.jp", "--power", "100",
                   "--opcall", "JH1XYZ", "--operators", "JA1ZLO JH1XYZ", "--date", "2025-04-28",
                   "--signature", "山田", "--oath", "誓います"}),
              kConvertOk)
        << err.str();
    const std::string bytes = TempDir::read(path("byname.txt"));
    EXPECT_EQ(bytes, TempDir::read(path("bynumber.txt")));
    const std::string utf8 = text::fromCp932(bytes);
    for (const char* line :
         {"<SUMMARYSHEET VERSION=R2.1>\r\n", "<CONTESTNAME>ALLJAコンテスト</CONTESTNAME>\r\n",
          "<CATEGORYCODE>CAM</CATEGORYCODE>\r\n", "<CALLSIGN>JA1ZLO</CALLSIGN>\r\n",
          "<OPCALLSIGN>JH1XYZ</OPCALLSIGN>\r\n", "<ADDRESS>東京都\r\n千代田区</ADDRESS>\r\n",
          "<NAME>山田 太郎</NAME>\r\n", "<EMAIL>ja1zlo@example.jp</EMAIL>\r\n",
          "<POWER>100</POWER>\r\n", "<MULTIOPLIST>JA1ZLO JH1XYZ</MULTIOPLIST>\r\n",
          "<OATH>誓います</OATH>\r\n", "<DATE>2025-04-28</DATE>\r\n",
          "<SIGNATURE>山田</SIGNATURE>\r\n", "</SUMMARYSHEET>\r\n<LOGSHEET TYPE=Hanto>\r\n",
          "DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo Multi PTS\r\n", "</LOGSHEET>\r\n"})
        EXPECT_NE(utf8.find(line), std::string::npos) << line << utf8;
    EXPECT_NE(out.str().find("(JARL電子ログ)"), std::string::npos) << out.str();

    // A check log, whatever the log would score.
    ASSERT_EQ(run({zlo, path("check.txt"), "--kind", "jarl", "--category", "checklog"}), kConvertOk);
    const std::string check = TempDir::read(path("check.txt"));
    EXPECT_NE(check.find("<CATEGORYCODE>CHECKLOG</CATEGORYCODE>\r\n<CALLSIGN>JA1ZLO</CALLSIGN>\r\n"
                         "<TOTALSCORE>0</TOTALSCORE>"),
              std::string::npos)
        << check;

    // A value the file cannot hold is refused, and nothing is written.
    EXPECT_EQ(run({zlo, path("bad.txt"), "--kind", "jarl", "--name", "山田 😀"}), kConvertFailed);
    EXPECT_NE(err.str().find("氏名の「😀」はシフトJIS (CP932) にない文字なので書き出せません。"),
              std::string::npos)
        << err.str();
    EXPECT_FALSE(std::filesystem::exists(path("bad.txt")));

    // Only listed kind names are accepted, so jarl2 is a usage error.
    EXPECT_EQ(run({zlo, path("x.txt"), "--kind", "jarl2"}), kConvertUsage);
    EXPECT_NE(err.str().find("unknown export kind: jarl2"), std::string::npos) << err.str();
}

TEST_F(ConvertTest, TheDefinitionOptionBringsTheContestsRules)
{
    std::filesystem::create_directories(dir / "dat");
    // A small definition with fdcoeff on makes the JARL file carry the header's coefficient of 3.
    // A definition path that cannot be read fails the run.
    const auto cfg = dir.write("dat/fd.cfg", "#Field Day\nnr $V$P\ndat fd\nfdcoeff on\nscore PxMxC\n");
    dir.write("dat/fd.dat", "10 Tokyo\n");
    fillGolden(*doc);
    doc->header.coefficient = 3;
    std::string zlo = write("in.zlo", doc->binaryLogBytes());
    ASSERT_EQ(run({zlo, path("fd.txt"), "--kind", "jarl", "--definition", cfg.string()}), kConvertOk)
        << err.str();
    EXPECT_NE(TempDir::read(path("fd.txt")).find("<FDCOEFF>3</FDCOEFF>"), std::string::npos);
    EXPECT_EQ(run({zlo, path("fd2.txt"), "--kind", "jarl", "--definition", "missing.cfg"}),
              kConvertFailed);
    EXPECT_NE(err.str().find("cannot read the contest definition missing.cfg"), std::string::npos)
        << err.str();
}

// A Cabrillo or ADIF file carries no multiplier: each QSO gets its own from the
// received number by the contest's rule, so the converted log scores right
// the moment it is opened, and so does the file opened as it is.
TEST_F(ConvertTest, MultipliersFromTheReceivedNumbers)
{
    const char* qsoLines[] = {
        "QSO:  7000 CW 2025-04-26 2100 JA1ZLO        599 10H    JA1AAA        599 10H    0",
        "QSO:  7000 CW 2025-04-26 2101 JA1ZLO        599 10H    JA2BBB        599 10M    0",
        "QSO:  7000 CW 2025-04-26 2102 JA1ZLO        599 10H    JA1AAA        599 10H    0",
        "QSO: 14000 CW 2025-04-26 2103 JA1ZLO        599 10H    JA1AAA        599 10H    0",
        "QSO:  3500 CW 2025-04-26 2104 JA1ZLO        599 10H    JA8CCC        599 101P   0",
        "QSO: 10000 CW 2025-04-26 2105 JA1ZLO        599 10H    JA3DDD        599 25H    0",
    };
    std::string cbr = "START-OF-LOG: 2.0\r\nCONTEST: JARL-ALLJA\r\nCALLSIGN: JA1ZLO\r\n";
    for (const char* line : qsoLines)
        cbr += std::string(line) + "\r\n";
    cbr += "END-OF-LOG:\r\n";
    const std::string big = write("big.cbr", cbr);

    // What the console would have given each QSO: Tokyo new on 7 MHz, Tokyo
    // again, a dupe, Tokyo new on 14 MHz, Soya new on 3.5 MHz, and nothing on
    // 10 MHz, which ALL JA does not count. Points 4, multipliers 3.
    struct Expected {
        const char* multi;
        int newMulti;
        int points;
    };
    // Points sum to 1+1+0+1+1+0 = 4, and new multipliers on rows 0, 3 and 4 sum to 3, so
    // totalScore must be 4 × 3 = 12.
    const Expected expected[] = {{"10", 1, 1}, {"10", 0, 1}, {"10", 0, 0},
                                 {"10", 1, 1}, {"101", 1, 1}, {"", 0, 0}};
    // Shared by every way the log is read, so each path must give the same multiplier, new flag
    // and points per QSO, and the same totals.
    auto check = [&expected](const CHantoDoc& d, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(d.count(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(d.qso(i).multi1, expected[i].multi) << i;
            EXPECT_EQ(d.qso(i).newMulti1, expected[i].newMulti) << i;
            EXPECT_EQ(d.qso(i).points, expected[i].points) << i;
        }
        EXPECT_EQ(d.totalScore(), 4 * 3);
        EXPECT_EQ(d.tally.stats.multipliers[kSumSlot], 3);
    };

    ASSERT_EQ(run({big, path("big.zlo"), "--definition", "allja.cfg"}), kConvertOk) << err.str();
    auto opened = newDoc();
    ASSERT_TRUE(opened->load(path("big.zlo"), LoadMode::Open));
    check(*opened, "the converted log opened");

    // Opened as it is, with the contest's multiplier table: the same.
    std::filesystem::create_directories(dir / "dat");
    // A direct open needs the multiplier table, so the settings point DatFile at a table holding
    // codes 10, 101 and 25.
    const auto aja = dir.write("dat/aja.dat", "10 Tokyo\n101 Soya\n25 Shiga\n");
    settings.setString("Category", "DatFile", aja.string());
    auto direct = newDoc();
    ASSERT_TRUE(direct->load(big, LoadMode::Open));
    check(*direct, "the Cabrillo file opened");

    // ADIF carries none either.
    ASSERT_EQ(run({path("big.zlo"), path("big.adi")}), kConvertOk) << err.str();
    auto fromAdif = newDoc();
    ASSERT_TRUE(fromAdif->load(path("big.adi"), LoadMode::Open));
    check(*fromAdif, "the ADIF file opened");

    // Appended to a log that already has Tokyo on 7 MHz, nothing there is new.
    auto appended = newDoc();
    ASSERT_TRUE(appended->load(big, LoadMode::Open));
    // Appending the same file again makes rows 6 to 11 all dupes with no new multipliers, so the
    // score stays at 12.
    ASSERT_TRUE(appended->load(big, LoadMode::Append));
    ASSERT_EQ(appended->count(), 12u);
    for (std::size_t i = 6; i < 12; ++i) {
        EXPECT_EQ(appended->qso(i).newMulti1, 0) << i;
        EXPECT_EQ(appended->qso(i).points, 0) << i;   // every one a dupe now
    }
    EXPECT_EQ(appended->totalScore(), 4 * 3);
}
