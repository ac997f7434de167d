// hanto-convert: the same readers as Open, the export kinds by option or extension.
#include "document/ConvertCommand.h"
#include "document/AnalysisCommand.h"
#include "document/ExportFlow.h"

#include "FormatsFixture.h"

#include <map>
#include <sstream>

using namespace hanto;
using namespace hanto::test;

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
    ASSERT_EQ(run({zlo, path("out.all")}), kConvertOk) << err.str();
    auto fromBinary = newDoc();
    ASSERT_TRUE(fromBinary->load(zlo, LoadMode::Open));
    EXPECT_EQ(TempDir::read(path("out.all")), winTextLogBytes(*fromBinary));
    ASSERT_EQ(run({all, path("back.all")}), kConvertOk) << err.str();
    EXPECT_EQ(TempDir::read(path("back.all")), readFixture("golden.all"));
    EXPECT_NE(out.str().find("6 QSO"), std::string::npos) << out.str();

    for (int kind : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) {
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

    run({});
    EXPECT_NE(err.str().find("11 ADI (ADIF)"), std::string::npos) << err.str();
}

TEST_F(ConvertTest, FailuresExitNonZeroWithTheMessage)
{
    std::string unknown = write("x.dat", "hello world\n");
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
    };
    std::size_t at = 0;
    for (const char* line : lines) {
        std::size_t found = err.str().find(line, at);
        ASSERT_NE(found, std::string::npos) << line << err.str();
        at = found;
    }
    EXPECT_EQ(err.str().find("   4 "), std::string::npos) << err.str();
}

// The CSV files hanto-convert writes for other loggers are not a way back in.
TEST_F(ConvertTest, CsvInputIsRefusedWithANonZeroExit)
{
    fillGolden(*doc);
    std::string zlo = write("in.zlo", doc->binaryLogBytes());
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
    ASSERT_EQ(run({zlo, folder.string(), "--analysis"}), kConvertOk) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();

    // The same files the analysis dialog writes for the same log, with the
    // program's data as the converter finds it.
    auto reference = std::make_unique<CHantoDoc>(host, settings, AppPaths::fromEnvironment());
    ASSERT_TRUE(reference->load(zlo, LoadMode::Open));
    const std::filesystem::path expected = dir / "expected";
    std::filesystem::create_directories(expected);
    ASSERT_TRUE(writeAllAnalysisFiles(*reference, expected).ok());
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
    EXPECT_EQ(run({empty, path("out"), "--analysis"}), kConvertFailed);
    EXPECT_NE(err.str().find("データがありません。"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(path("out/empty.ZAF")));

    // A file where the folder should be.
    fillGolden(*doc);
    const std::string zlo = write("contest.zlo", doc->binaryLogBytes());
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
