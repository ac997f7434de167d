// Append and Merge: what each adds, the questions, the sorts and the count.
#include "document/ExportFlow.h"
#include "document/MergeCommand.h"
#include "document/DuplicateDeletion.h"

#include "FormatsFixture.h"

#include <random>

using namespace hanto;
using namespace hanto::test;

namespace {

constexpr const char* kSortQuestion = "前処理のためデータをソートします。\nよろしいですか?";

std::string mergedMessage(int n) { return std::to_string(n) + "個のQSOデータをマージしました。"; }

// Every QSO built here has the same spec, so two results differ only in call, time and band.
CQso qsoAt(const char* call, int hhmm, int band = 2)
{
    QsoSpec s{11, 3, hhmm, call, 599, "10H", 599, "1005H", "1005", 1, "", 0, "7", "CW", "H", 1,
              0, "", ""};
    CQso q = *makeQso(s);
    q.band = band;
    return q;
}

} // namespace

class MergeTest : public FormatsTest {
protected:
    // A zLog for Windows binary file of these QSOs.
    std::string logFile(const std::string& name, const std::vector<CQso>& qsos)
    {
        // Writes the QSOs as a fresh document's binary log and returns the path, ready to queue as
        // a file-dialog answer.
        auto d = newDoc();
        for (const auto& q : qsos)
            d->appendQso(std::make_unique<CQso>(q));
        return write(name, d->binaryLogBytes());
    }
    void fillDoc(const std::vector<CQso>& qsos)
    {
        for (const auto& q : qsos)
            doc->appendQso(std::make_unique<CQso>(q));
        // Clearing the flag means a later modified state can only come from the merge, which the
        // cancel test relies on.
        doc->setModified(false);
    }
    std::vector<std::string> calls() const
    {
        std::vector<std::string> out;
        for (const auto& q : doc->qsos())
            out.push_back(q->callsign);
        return out;
    }
};

// Loading the file it just wrote makes the open log and the merge source the same file; each QSO
// then matches itself, so 0 are added while the sort question and the count are still shown.
TEST_F(MergeTest, MergingAFileIntoItselfAddsNothing)
{
    fillGolden(*doc);
    std::string file = write("self.zlo", doc->binaryLogBytes());
    ASSERT_TRUE(doc->load(file, LoadMode::Open));
    // The open's own messages are dropped so only the merge's are compared.
    host.messages.clear();
    host.fileAnswers.push_back(file);
    EXPECT_EQ(mergeLog(*doc), 0);
    EXPECT_EQ(doc->count(), 6u);
    ASSERT_EQ(host.messageTexts(), (std::vector<std::string>{kSortQuestion, mergedMessage(0)}));
    EXPECT_EQ(host.messages[0].buttons, Buttons::OkCancel);
    ASSERT_EQ(host.fileRequests.size(), 1u);
    EXPECT_EQ(host.fileRequests[0].title, "ファイルのマージﾞ");
    EXPECT_EQ(host.fileRequests[0].filter, openDialogFilter());
}

TEST_F(MergeTest, WhichDifferencesMakeANewQso)
{
    // Equal QSOs are equal in callsign, time, band, mode, power, points, operator
    // and memo; reports, numbers, multipliers, flags and TX# are not compared.
    struct Case {
        const char* what;
        void (*change)(CQso&);
        bool added;
    };
    // Each case changes one field of a copy of the log's first QSO; added says whether the merge
    // must take it as new. Callsigns are compared as written, so the lower-case copy is added.
    const Case cases[] = {
        {"nothing", [](CQso&) {}, false},
        {"sent RST", [](CQso& q) { q.sentRst = 339; }, false},
        {"received RST", [](CQso& q) { q.receivedRst = 449; }, false},
        {"received number", [](CQso& q) { q.receivedNumber = "99X"; }, false},
        {"multiplier", [](CQso& q) { q.multi1 = "99"; q.newMulti1 = 0; }, false},
        {"TX#", [](CQso& q) { q.txNumber = 3; }, false},
        {"callsign", [](CQso& q) { q.callsign = "JA1ABD"; }, true},
        {"callsign case", [](CQso& q) { q.callsign = "ja1abc"; }, true},
        {"time", [](CQso& q) { q.time += 60; }, true},
        {"band", [](CQso& q) { q.band = 4; }, true},
        {"mode", [](CQso& q) { q.mode = 1; }, true},
        {"power", [](CQso& q) { q.power = 0; }, true},
        {"points", [](CQso& q) { q.points = 2; }, true},
        {"operator", [](CQso& q) { q.operatorName = "OP"; }, true},
        {"memo", [](CQso& q) { q.memo = "x"; }, true},
    };
    for (const auto& c : cases) {
        // A fresh document each round, so every case merges into the same two QSOs and the counts
        // 2 or 3 do not pile up.
        doc = newDoc();
        CQso base = qsoAt("JA1ABC", 2130);
        fillDoc({base, qsoAt("JA1XYZ", 2131)});
        CQso incoming = base;
        c.change(incoming);
        host.fileAnswers.push_back(logFile("one.zlo", {incoming}));
        EXPECT_EQ(mergeLog(*doc), c.added ? 1 : 0) << c.what;
        EXPECT_EQ(doc->count(), c.added ? 3u : 2u) << c.what;
    }
}

// The file holds a three times and JA1XYZ once: the first a and JA1XYZ are new, and the later
// copies of a match the one this merge already added, so 2 are added.
TEST_F(MergeTest, QsosAddedByTheSameMergeCount)
{
    CQso a = qsoAt("JA1ABC", 2130);
    std::string file = logFile("twice.zlo", {a, a, qsoAt("JA1XYZ", 2000), a});
    host.fileAnswers.push_back(file);
    EXPECT_EQ(mergeLog(*doc), 2);
    // Merging into an empty log asks no sort question, so the file order stays.
    EXPECT_EQ(calls(), (std::vector<std::string>{"JA1ABC", "JA1XYZ"}));   // empty log: no sort
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{mergedMessage(2)});
    // In the log file before the merge returns.
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(TempDir::read(doc->fileName()), doc->binaryLogBytes());
}

// With 0 or 1 QSOs in the log no sort question is asked, and the added QSOs follow any QSO already
// there in the file's order.
TEST_F(MergeTest, SmallLogsAreNotSorted)
{
    for (int before : {0, 1}) {
        doc = newDoc();
        host.messages.clear();
        if (before)
            fillDoc({qsoAt("JA9ZZZ", 2359)});
        host.fileAnswers.push_back(logFile("m.zlo", {qsoAt("JA1BBB", 2200), qsoAt("JA1AAA", 2100)}));
        EXPECT_EQ(mergeLog(*doc), 2);
        // File order kept, nothing asked but the count.
        std::vector<std::string> expected{"JA1BBB", "JA1AAA"};
        if (before)
            expected.insert(expected.begin(), "JA9ZZZ");
        EXPECT_EQ(calls(), expected);
        EXPECT_EQ(host.messageTexts(), std::vector<std::string>{mergedMessage(2)});
    }
}

// With two QSOs in the log the merge asks to sort; JA1AAA at 2100 is already there, so only JA1DDD
// and JA1BBB are added and the four end in time order 2000, 2100, 2200, 2300.
TEST_F(MergeTest, AddedQsosTakeTheirTimePlaces)
{
    fillDoc({qsoAt("JA1CCC", 2300), qsoAt("JA1AAA", 2100)});
    host.fileAnswers.push_back(
        logFile("m.zlo", {qsoAt("JA1DDD", 2200), qsoAt("JA1AAA", 2100), qsoAt("JA1BBB", 2000)}));
    EXPECT_EQ(mergeLog(*doc), 2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"JA1BBB", "JA1AAA", "JA1DDD", "JA1CCC"}));
}

// Cancel answers the sort question, so -1 comes back before any file dialog and the log keeps its
// order and stays unmodified.
TEST_F(MergeTest, CancelStopsBeforeAnything)
{
    fillDoc({qsoAt("JA1CCC", 2300), qsoAt("JA1AAA", 2100)});
    host.answers.push_back(Answer::Cancel);
    EXPECT_EQ(mergeLog(*doc), -1);
    EXPECT_TRUE(host.fileRequests.empty());
    EXPECT_EQ(calls(), (std::vector<std::string>{"JA1CCC", "JA1AAA"}));
    EXPECT_FALSE(doc->isModified());
    // Cancelling the file dialog reports nothing.
    host.messages.clear();
    // No file answer is queued now: the sort question is shown, the file request gives no file,
    // and the merge returns -1 with no further message.
    EXPECT_EQ(mergeLog(*doc), -1);
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{kSortQuestion});
}

// A file in no known format still ends with the count message, 0 added, with the unknown-format
// message in between.
TEST_F(MergeTest, UnknownFormatShowsItsMessageAndZero)
{
    fillDoc({qsoAt("JA1CCC", 2300), qsoAt("JA1AAA", 2100)});
    host.fileAnswers.push_back(write("x.dat", "just some words\n"));
    EXPECT_EQ(mergeLog(*doc), 0);
    EXPECT_EQ(host.messageTexts(), (std::vector<std::string>{kSortQuestion, "ﾌｧｲﾙの形式が不明です。",
                                                             mergedMessage(0)}));
    EXPECT_EQ(doc->count(), 2u);
}

// The golden log is exported in each readable format and merged into an empty document, then
// merged again; the second merge finds every QSO present and adds 0.
TEST_F(MergeTest, MergesEveryReadableFormat)
{
    auto src = newDoc();
    fillGolden(*src);
    for (int kind : {kExportZlogBinary, kExportZlogWinText, kExportZlogDosText, kExportCabrillo,
                     kExportAdif}) {
        std::string file = write("src" + std::to_string(kind) + ".x", exportBytes(*src, kind));
        doc = newDoc();
        host.fileAnswers.push_back(file);
        // The text layouts write the blank points of one golden QSO as -1,
        // which no record may hold: the record check leaves it out.
        const bool textLayout = kind == kExportZlogWinText || kind == kExportZlogDosText;
        EXPECT_EQ(mergeLog(*doc), textLayout ? 5 : 6) << kind;
        host.fileAnswers.push_back(file);
        EXPECT_EQ(mergeLog(*doc), 0) << kind;
    }
}

// Three of the five ADIF records are refused, and the same skip message appears when the file is
// merged, appended or opened.
TEST_F(MergeTest, UnreadableAdifRecordsAreSkippedAndCountedInEveryMode)
{
    const std::string file = write(
        "other.adi",
        "From another logger\n<EOH>\n"
        "<CALL:6>JA1ABC<QSO_DATE:8>20051103<TIME_ON:4>1230<BAND:3>40m<MODE:2>CW<EOR>\n"
        "<CALL:6>JA1XYZ<BAND:3>40m<EOR>\n"                               // no date and time
        "<QSO_DATE:8>20051103<TIME_ON:4>1231<EOR>\n"                     // no call
        "<CALL:6>JA1DEF<QSO_DATE:8>20051103<TIME_ON:4>1232<COMMENT:900>x<EOR>\n"   // damaged
        "<call:6>JA1GHI<qso_date:8>20051103<time_on:6>123300<freq:5>7.012<eor>\n");
    const std::string skipped = "3個のレコードはコールサインか日時がないか壊れているため読み飛ばしました。";
    // The open dialogs offer ADIF files by name too.
    EXPECT_NE(openDialogFilter().find("|ADIFﾌｧｲﾙ (*.ADI;*.ADIF)|*.ADI;*.ADIF|すべてのﾌｧｲﾙ"),
              std::string::npos);

    fillDoc({qsoAt("JA1CCC", 2300), qsoAt("JA1AAA", 2100)});
    host.fileAnswers.push_back(file);
    // JA1ABC and JA1GHI are added; with the two QSOs already there the log holds four, which the
    // sort puts in time order.
    EXPECT_EQ(mergeLog(*doc), 2);
    EXPECT_EQ(host.messageTexts(),
              (std::vector<std::string>{kSortQuestion, skipped, mergedMessage(2)}));
    // In time order after the merge: 12:30 UTC is 21:30 in Japan.
    EXPECT_EQ(calls(), (std::vector<std::string>{"JA1AAA", "JA1ABC", "JA1GHI", "JA1CCC"}));
    // The ADIF date and UTC time convert to exactly the time qsoAt builds for 2130.
    EXPECT_EQ(doc->qso(1).time, qsoAt("JA1ABC", 2130).time);
    // The lower-case record gave no band, only a 7.012 frequency, and it still lands on the 7
    // band.
    EXPECT_EQ(doc->qso(2).bandText(), "7");

    host.messages.clear();
    host.fileAnswers.push_back(file);
    // Append takes both readable records again without looking for equal QSOs, so 4 become 6, with
    // no sort question and no count message.
    doc->appendLog();
    EXPECT_EQ(doc->count(), 6u);
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{skipped});

    host.messages.clear();
    // Opening replaces the log: the loss warning comes before the skip message, and the two
    // readable records are the whole log.
    ASSERT_TRUE(doc->load(file, LoadMode::Open));
    EXPECT_EQ(doc->count(), 2u);
    EXPECT_EQ(host.messageTexts(),
              (std::vector<std::string>{"既存データは失われます。続けますか?", skipped}));
    EXPECT_FALSE(doc->isModified());
}

TEST_F(MergeTest, ResultEqualsTheOneByOneRule)
{
    // Many near-equal QSOs: the indexed merge must give exactly what comparing
    // each incoming QSO with the whole log (and the QSOs added so far) gives.
    std::mt19937 random(7);
    // Call, time, band, points, memo and received number each take two to five values, so many
    // incoming QSOs equal each other or an existing one.
    auto randomQso = [&random] {
        CQso q = qsoAt(random() % 2 ? "JA1ABC" : "JA1ABD", 2100 + static_cast<int>(random() % 3));
        q.band = static_cast<int>(random() % 2);
        q.points = static_cast<int>(random() % 2);
        q.memo = random() % 4 ? "" : "m";
        q.receivedNumber = std::to_string(random() % 5);
        return q;
    };
    std::vector<CQso> existing, incoming;
    for (int i = 0; i < 40; ++i)
        existing.push_back(randomQso());
    for (int i = 0; i < 200; ++i)
        incoming.push_back(randomQso());
    // The reference rule: compare each incoming QSO with everything kept so far, existing and
    // added, and keep it only if none is the same QSO.
    std::vector<CQso> expected = existing;
    for (const auto& q : incoming) {
        bool present = false;
        for (const auto& e : expected)
            present = present || e.sameQso(q);
        if (!present)
            expected.push_back(q);
    }
    fillDoc(existing);
    // Merge mode through load reads the file directly, without a file dialog.
    ASSERT_TRUE(doc->load(logFile("r.zlo", incoming), LoadMode::Merge));
    ASSERT_EQ(doc->count(), expected.size());
    // Compared index by index, so the result must keep the existing QSOs first and the added ones
    // in file order, not just the right count.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(doc->qso(i).sameQso(expected[i])) << i;
}

// Appending the six golden QSOs twice keeps both copies, 12 in all, with no message shown.
TEST_F(MergeTest, AppendAddsEverythingAndTheDuplicatesCanBeSelected)
{
    fillGolden(*doc);
    std::string file = write("a.zlo", doc->binaryLogBytes());
    doc = newDoc();
    for (int i = 0; i < 2; ++i) {
        host.fileAnswers.push_back(file);
        doc->appendLog();
    }
    EXPECT_EQ(doc->count(), 12u);
    // In the log file before each append returns.
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(TempDir::read(doc->fileName()), doc->binaryLogBytes());
    ASSERT_EQ(host.fileRequests.size(), 2u);
    EXPECT_EQ(host.fileRequests[0].title, "ファイルのアペンド");
    EXPECT_EQ(host.fileRequests[0].filter, openDialogFilter());
    EXPECT_TRUE(host.messages.empty());
    std::vector<bool> selected;
    // Each second copy is a duplicate of its first, so 6 of the 12 are selected.
    EXPECT_EQ(selectDuplicateRecords(*doc, selected), 6u);
}
