// The format registry: what each row claims about its files holds for real
// files, and the menus, filters and kind numbers built from it stay as the
// operator and hanto-convert's users know them.
#include "document/ExportFlow.h"
#include "document/FormatMenus.h"
#include "formats/FormatRegistry.h"
#include "log/LogFormatDetect.h"

#include "FormatsFixture.h"

#include <algorithm>
#include <cctype>
#include <set>

using namespace hanto;
using namespace hanto::test;

namespace {

// Lowercases ASCII letters byte by byte; passing each byte as unsigned char keeps std::tolower
// defined for bytes above 127.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

// A file each row writes, named with each of its extensions, is detected as
// the row says; a readable row gets its own file back through Open.
TEST_F(FormatsTest, EachRowsFilesDetectToThatRow)
{
    // Every row exports the same golden log, so each readable row must load back the same QSO
    // count.
    fillGolden(*doc);
    doc->cabrillo.callsign = "JA1ZLO";
    for (const FileFormat& format : fileFormats()) {
        // A row without a writer has no file to detect, so it is skipped.
        if (!format.write)
            continue;
        const std::string bytes = exportBytes(*doc, format);
        for (std::string_view ext : format.extensions()) {
            // Each extension is tried as listed and in lowercase, so detection must not depend on
            // the case of the name.
            for (const std::string& spelled : {std::string(ext), lowerCase(ext)}) {
                SCOPED_TRACE(std::string(format.name) + " ." + spelled);
                std::string file = write("log." + spelled, bytes);
                EXPECT_EQ(detectLogFormat(bytes, file, host), format.detectedAs);
                const FileFormat* reader = formatDetectedAs(format.detectedAs);
                // A readable row must be the one its detected kind leads to; any other row's
                // detected kind must lead nowhere or to a row that cannot read.
                if (format.read) {
                    EXPECT_EQ(reader, &format);
                    auto back = newDoc();
                    ASSERT_TRUE(back->load(file, LoadMode::Open));
                    EXPECT_EQ(back->count(), doc->count());
                } else {
                    EXPECT_TRUE(reader == nullptr || reader->read == nullptr);
                }
            }
        }
    }
}

TEST(FormatRegistry, EveryExportKindNumberMapsToOneRow)
{
    // The numbers hanto-convert --kind has always taken.
    const std::set<int> kinds = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
    // A multiset, so two rows sharing one kind number make seen.count return 2 where 1 is
    // expected.
    std::multiset<int> seen;
    for (const FileFormat& format : fileFormats())
        if (format.kind != 0)
            seen.insert(format.kind);
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), kinds);
    // The range -1 to 13 covers the gaps 0 and 4 and one number past each end; only listed kinds
    // may map to a row, and each such row must write.
    for (int kind = -1; kind <= 13; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(seen.count(kind), kinds.count(kind));
        const FileFormat* format = formatOfKind(kind);
        if (kinds.count(kind)) {
            ASSERT_NE(format, nullptr);
            EXPECT_EQ(format->kind, kind);
            EXPECT_NE(format->write, nullptr);
        } else {
            EXPECT_EQ(format, nullptr);
        }
    }
}

TEST(FormatRegistry, ExportKindsHaveNamesBesideTheirNumbers)
{
    // Names match regardless of case ("JARL") and the kind number written as text is accepted too.
    const std::vector<std::pair<std::string, int>> names = {
        {"zlo", 1},         {"all", 2},         {"dos", 3},         {"cabrillo", 5},
        {"spc", 6},         {"hamlog-old", 7},  {"hamlog-445", 8},  {"hamlog-500", 9},
        {"logtaro", 10},    {"adif", 11},       {"jarl", 12},       {"JARL", 12},
        {"12", 12},         {"5", 5},
    };
    for (const auto& [name, kind] : names) {
        const FileFormat* format = formatOfKindName(name);
        ASSERT_NE(format, nullptr) << name;
        EXPECT_EQ(format->kind, kind) << name;
    }
    // Every exporting row needs a kind name, and no two may share one.
    std::set<std::string> seen;
    for (const FileFormat& format : fileFormats())
        if (format.kind != 0) {
            ASSERT_NE(format.kindName, nullptr) << format.name;
            EXPECT_TRUE(seen.insert(format.kindName).second) << format.kindName;
        }
    // Empty text, gap or out-of-range numbers, a trailing blank and near-miss names all give
    // nullptr.
    for (const char* unknown : {"", "4", "0", "13", "jarl2", "12 ", "zlog"})
        EXPECT_EQ(formatOfKindName(unknown), nullptr) << unknown;
}

TEST(FormatRegistry, ExportMenuListsExactlyTheExportRowsInOrder)
{
    // Export rows are those with a nonzero kind, in registry order; the menu must be exactly
    // these, in the same order.
    std::vector<const FileFormat*> exports;
    for (const FileFormat& format : fileFormats())
        if (format.kind != 0)
            exports.push_back(&format);
    EXPECT_EQ(exportMenuFormats(), exports);
    const std::vector<std::pair<int, std::string>> menu = {
        {1, "zLog for Windowsﾊﾞｲﾅﾘファイル(&Z)"},
        {2, "zLog for Windowsテキストファイル(&A)"},
        {3, "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ(&T)"},
        {5, "Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙ(&C)"},
        {6, "zLogｽｰﾊﾟｰﾁｪｯｸ用ﾌｧｲﾙ(&S)"},
        {7, "Turbo HAMLOG用 CSVﾌｧｲﾙ (旧式) (&H)"},
        {8, "Turbo HAMLOG用 CSVﾌｧｲﾙ (Ver4.45以降) (&H)"},
        {9, "Turbo HAMLOG用 CSVﾌｧｲﾙ (Ver5.00以降) (&H)"},
        {10, "ログ太郎のパパv8用 CSVﾌｧｲﾙ (&P)"},
        {11, "ADIFﾌｧｲﾙ(&D)"},
        {12, "JARL電子ログ(&J)"},
    };
    std::vector<std::pair<int, std::string>> shown;
    for (const FileFormat* format : exportMenuFormats())
        shown.emplace_back(format->kind, format->menuText);
    EXPECT_EQ(shown, menu);
}

TEST(FormatRegistry, ExtensionsChooseTheFirstRowThatProposesThem)
{
    for (const FileFormat& format : fileFormats()) {
        if (format.kind == 0)
            continue;
        for (std::string_view ext : format.extensions()) {
            SCOPED_TRACE(std::string(format.name) + " " + std::string(ext));
            // The lowercase name checks that the extension lookup ignores case.
            const FileFormat* chosen = exportFormatForExtension("x." + lowerCase(ext));
            ASSERT_NE(chosen, nullptr);
            // The expected row is the first export row whose extension() is this one, or the row
            // itself when no row's extension() matches.
            const FileFormat* first = nullptr;
            for (const FileFormat& other : fileFormats())
                if (!first && other.kind != 0 && ext == other.extension())
                    first = &other;
            EXPECT_EQ(chosen, first ? first : &format);
        }
    }
    // The HAMLOG layouts share TXT with the zLog for DOS text, which keeps it.
    EXPECT_EQ(exportFormatForExtension("a.TXT")->kind, kExportZlogDosText);
}

TEST(FormatRegistry, SaveNamesChooseALogLayout)
{
    // Every name must pick a log layout; unknown or missing extensions fall back to kind 1, and
    // "tall" gives kind 2 although it has no dot.
    const std::pair<const char*, int> names[] = {
        {"x.zlo", 1}, {"x.ALL", 2}, {"x.all", 2}, {"x.txt", 3}, {"x.hnt", 1},
        {"x.cbr", 1}, {"x.csv", 1}, {"noext", 1}, {"", 1},      {"tall", 2}};
    for (auto [name, kind] : names) {
        EXPECT_EQ(logLayoutForName(name).kind, kind) << name;
        EXPECT_TRUE(logLayoutForName(name).logLayout) << name;
    }
}

TEST(FormatRegistry, DialogFiltersAreTheOnesTheOperatorKnows)
{
    // Filters are description|pattern pairs closed by a double bar; the open filter starts with
    // one entry covering all three zLog types.
    EXPECT_EQ(openDialogFilter(),
              "zLog関連のﾌｧｲﾙ (*.ZLO;*.ALL;*.TXT)|*.ZLO;*.ALL;*.TXT|"
              "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ (*.ZLO)|*.ZLO|"
              "zLog for Windows ﾃｷｽﾄﾌｧｲﾙ (*.ALL)|*.ALL|"
              "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ (*.TXT)|*.TXT|"
              "ADIFﾌｧｲﾙ (*.ADI;*.ADIF)|*.ADI;*.ADIF|"
              "すべてのﾌｧｲﾙ (*.*)|*.*||");
    EXPECT_EQ(saveAsDialogFilter(),
              "すべてのﾌｧｲﾙ (*.*)|*.*|"
              "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ (*.ZLO)|*.ZLO|"
              "zLog for Windows ﾃｷｽﾄﾌｧｲﾙ (*.ALL)|*.ALL|"
              "zLog for DOS ﾃｷｽﾄﾌｧｲﾙ (*.TXT)|*.TXT||");
    // The export filter offers only the row's own extension.
    EXPECT_EQ(exportDialogFilter(*formatOfKind(kExportAdif)), "ADIFﾌｧｲﾙ (*.ADI)|*.ADI||");
    // Lists each readable row's type name, joined by the given separator.
    EXPECT_EQ(readableTypeNames("、"),
              "zLog for Windows ﾊﾞｲﾅﾘﾌｧｲﾙ、zLog for Windows ﾃｷｽﾄﾌｧｲﾙ、zLog for DOS ﾃｷｽﾄﾌｧｲﾙ、"
              "Cabrilloﾌｫｰﾏｯﾄﾌｧｲﾙ、ADIFﾌｧｲﾙ");
    EXPECT_EQ(typeNamesDetectedAs(kFormatCommaSeparated, "、"),
              "Turbo HAMLOG用 CSVﾌｧｲﾙ、ログ太郎のパパv8用 CSVﾌｧｲﾙ");
}
