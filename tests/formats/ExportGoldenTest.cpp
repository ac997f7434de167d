// The exact bytes of every export kind for the golden log; the fixtures were
// checked by hand, column by column, against each layout's format string.
#include "document/ExportFlow.h"

#include "FormatsFixture.h"

using namespace hanto;
using namespace hanto::test;

namespace {

struct GoldenCase {
    int kind;
    bool utc;
    const char* fixture;
};

const GoldenCase kGoldenCases[] = {
    {kExportZlogBinary, false, "golden.zlo"},
    {kExportZlogWinText, false, "golden.all"},
    {kExportZlogDosText, false, "golden.txt"},
    {kExportCabrillo, false, "golden.cbr"},
    {kExportSuperCheck, false, "golden.spc"},
    {kExportHamlogOld, false, "golden.hamlog-old.txt"},
    {kExportHamlog445, false, "golden.hamlog-445.txt"},
    {kExportHamlog500, false, "golden.hamlog-500.txt"},
    {kExportLogTaro8, false, "golden.logtaro.csv"},
    {kExportHamlogOld, true, "golden-utc.hamlog-old.txt"},
    {kExportHamlog445, true, "golden-utc.hamlog-445.txt"},
    {kExportHamlog500, true, "golden-utc.hamlog-500.txt"},
    // The zone letter is the only thing UTC changes; the other kinds stay the same.
    {kExportLogTaro8, true, "golden.logtaro.csv"},
    {kExportZlogWinText, true, "golden.all"},
};

} // namespace

TEST_F(FormatsTest, EveryExportKindMatchesItsGoldenFile)
{
    for (const auto& c : kGoldenCases) {
        auto d = newDoc();
        fillGolden(*d, c.utc);
        std::string expected = readFixture(c.fixture);
        ASSERT_FALSE(expected.empty()) << c.fixture;
        EXPECT_EQ(exportBytes(*d, c.kind), expected) << c.fixture << " utc=" << c.utc;
    }
}

TEST_F(FormatsTest, TextExportsUseCrLfOnlyAndKeepJapaneseBytes)
{
    fillGolden(*doc);
    const std::string memo = doc->qso(1).memo;       // CP932 bytes of "移動運用 test"
    const std::string op = doc->qso(1).operatorName;  // "田中"
    for (int kind : {2, 3, 5, 6, 7, 8, 9, 10}) {
        std::string bytes = exportBytes(*doc, kind);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "kind " << kind << " at " << i;
            }
        }
        if (kind == 2 || kind == 3 || kind == 7 || kind == 8 || kind == 9) {
            EXPECT_NE(bytes.find(memo), std::string::npos) << kind;
        }
        if (kind == 2 || kind == 3 || kind == 8 || kind == 9) {
            EXPECT_NE(bytes.find(op), std::string::npos) << kind;
        }
    }
}
