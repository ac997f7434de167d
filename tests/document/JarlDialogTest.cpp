// The summary dialog of the JARL electronic log: what it offers, what it keeps
// per log and for the next contest, what it refuses and what it warns of.
#include "contest/Scoring.h"
#include "document/ExportFlow.h"
#include "document/JarlDialog.h"
#include "document/JarlSubmission.h"
#include "platform/SettingsSchema.h"
#include "text/Cp932.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hanto;
using namespace hanto::test;

namespace {

// Each test gets its own fixture object, so the document, the host script and seen start empty for
// every test.
class JarlDialogTest : public ::testing::Test {
protected:
    DocFixture f;
    // Holds copies of the dialog as each scripted run received it, before any change is applied;
    // seen[i] is what run i+1 offered the operator.
    std::vector<JarlDialog> seen;   // the dialog as each run showed it

    // The settings point at the written definition and dat file before reloadContestRules and
    // loadProfile are called, so the document's rules and profile come from these files.
    void SetUp() override
    {
        std::filesystem::create_directories(f.dir / "dat");
        f.dir.write("dat/aja.dat", "10 Tokyo\n20 Nagano\n");
        // The definition is stored in CP932, hence toCp932. The first test expects each category
        // line as code and description joined by two spaces, e.g. "CAM  電信 全バンド 100W", and a bare
        // "category PA" as just "PA".
        const auto cfg = f.dir.write(
            "dat/allja.cfg", text::toCp932("#ALL JA\nnr $V$P\ndat aja\n"
                                           "category CAM \"電信 全バンド 100W\"\ncategory PA\n"
                                           "category CHECKLOG \"チェックログ\"\n"));
        f.settings.setString("Category", "CfgFile", cfg.string());
        f.settings.setString("Category", "DatFile", (f.dir / "dat/aja.dat").string());
        f.settings.setString("Category", "Test", text::toCp932("ALL JAコンテスト"));
        f.doc.reloadContestRules();
        f.doc.loadProfile();
        f.doc.header.stationCallsign = "JA1ZLO";
        // The log's name decides the names tests check later: the side file allja2025.jarl and the
        // export default allja2025.TXT. The .zlo file itself is never written by these tests.
        f.doc.setFileName((f.dir / "allja2025.zlo").string());
    }

    // Appends one QSO scored against the document's rules and tally. The minute is the current
    // count, so QSOs follow in time order: the first at 21:00, the second at 21:01.
    void logQso(const char* call, const char* received)
    {
        auto q = std::make_unique<CQso>();
        q->setDateTime(2025, 4, 26, 21, static_cast<int>(f.doc.count()), 0);
        q->callsign = call;
        q->band = 2;
        q->mode = 0;
        q->sentNumber = "10H";
        q->receivedNumber = received;
        // Scoring runs before the append, with the document's tally, so the total the dialog shows
        // includes this QSO.
        scoreQso(f.doc.rules, f.doc.tally, *q, false);
        f.doc.appendQso(std::move(q));
    }

    // The next dialog run records what it showed and applies `change`.
    void answerDialog(std::function<void(JarlDialog&)> change, bool ok = true)
    {
        // Each call adds one entry to the host's dialog script. Successive dialog runs take the
        // entries in order, so two calls script a first and a second run. ok is the run's result:
        // true for OK, false for Cancel.
        f.host.dialogScript.push_back([this, change, ok](Dialog& d) {
            auto& j = dynamic_cast<JarlDialog&>(d);
            // The copy is taken before change runs, so seen records what was offered, not what was
            // typed.
            seen.push_back(j);
            if (change)
                change(j);
            return ok;
        });
    }
};

// Fills the entrant fields that the warning checks read, but not the callsign, which comes from
// the log header. categoryCode holds a whole menu choice with its description; the tests expect
// only the code, CAM, to be stored.
void fillEntrant(JarlDialog& d)
{
    d.categoryCode = "CAM  電信 全バンド 100W";
    d.name = "山田 太郎";
    d.address = "東京都千代田区\n丸の内2-7-2";
    d.email = "ja1zlo@example.jp";
    d.power = "100";
    d.signature = "山田";
}

} // namespace

TEST_F(JarlDialogTest, OffersTheContestsCodesAndWhatTheLogWillSay)
{
    logQso("JA1AAA", "10H");
    logQso("JA2BBB", "20M");
    answerDialog(fillEntrant);
    ASSERT_TRUE(runJarlDialog(f.doc));
    ASSERT_EQ(seen.size(), 1u);
    const JarlDialog& d = seen[0];
    EXPECT_EQ(d.categoryChoices,
              (std::vector<std::string>{"CAM  電信 全バンド 100W", "PA", "CHECKLOG  チェックログ"}));
    EXPECT_EQ(d.callsign, "JA1ZLO");
    EXPECT_EQ(d.contestName, "ALL JAコンテスト");
    EXPECT_EQ(d.totalScore, 4);
    EXPECT_EQ(d.oath, kJarlOath);
    EXPECT_EQ(d.date, "2005年11月4日");   // the host's clock, Japan time
    EXPECT_TRUE(d.coefficientText.empty());
    EXPECT_TRUE(f.host.messages.empty()) << f.host.lastMessage();
    // The code of the choice, not its description, is the entry's.
    EXPECT_EQ(f.doc.jarl.categoryCode, "CAM");
    // Surrounding spaces are trimmed, so "  XMA " gives "XMA", and an empty choice stays empty.
    EXPECT_EQ(categoryCodeOfChoice("  XMA "), "XMA");
    EXPECT_EQ(categoryCodeOfChoice(""), "");
}

TEST_F(JarlDialogTest, ValuesStayWithTheLogAndTheEntrantsForTheNextContest)
{
    logQso("JA1AAA", "10H");
    answerDialog([](JarlDialog& d) {
        fillEntrant(d);
        d.operators = "JA1ZLO\nJH1XYZ";
        d.date = "2025年4月28日";
    });
    ASSERT_TRUE(runJarlDialog(f.doc));
    const auto side = f.dir / "allja2025.jarl";
    ASSERT_TRUE(std::filesystem::exists(side));
    // Beside the log, not in it: the log file is not even written.
    EXPECT_FALSE(std::filesystem::exists(f.dir / "allja2025.zlo"));

    // The same log later: every value comes back from the side file.
    f.doc.jarl = {};
    // Only cancels, so this run just shows what was loaded into the dialog, and runJarlDialog
    // returns false.
    answerDialog(nullptr, false);
    EXPECT_FALSE(runJarlDialog(f.doc));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].categoryCode, "CAM");
    EXPECT_EQ(seen[1].address, "東京都千代田区\n丸の内2-7-2");
    EXPECT_EQ(seen[1].operators, "JA1ZLO\nJH1XYZ");
    EXPECT_EQ(seen[1].date, "2025年4月28日");
    EXPECT_EQ(seen[1].power, "100");

    // Another log: only the entrant's own values come along, from Hanto.ini.
    f.doc.setFileName((f.dir / "fd2025.zlo").string());
    f.doc.jarl = {};
    answerDialog(nullptr, false);
    EXPECT_FALSE(runJarlDialog(f.doc));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].name, "山田 太郎");
    EXPECT_EQ(seen[2].address, "東京都千代田区\n丸の内2-7-2");
    EXPECT_EQ(seen[2].email, "ja1zlo@example.jp");
    EXPECT_EQ(seen[2].signature, "山田");
    EXPECT_EQ(seen[2].categoryCode, "");
    EXPECT_EQ(seen[2].power, "");
    EXPECT_EQ(seen[2].operators, "");
    // Hanto.ini keeps the address on one line: its newline is stored as the two characters
    // backslash and n.
    EXPECT_EQ(text::fromCp932(readText(f.settings, keys::JarlAddress)), "東京都千代田区\\n丸の内2-7-2");

    JarlSummary read;
    ASSERT_TRUE(readJarlSideFile(side, read));
    EXPECT_EQ(read.multiOpList, "JA1ZLO\nJH1XYZ");
    EXPECT_FALSE(readJarlSideFile(f.dir / "missing.jarl", read));
    EXPECT_TRUE(jarlSideFile("").empty());
}

TEST_F(JarlDialogTest, WarnsOfWhatACommitteeWouldReject)
{
    struct Case {
        const char* what;
        std::function<void(JarlDialog&)> change;
        bool withQsos;
        std::vector<std::string> warnings;
    };
    const std::string noCode = "参加部門コードがありません。コードのないログは失格になることがあります。";
    const std::string noCall = "コールサインがありません。";
    const std::string zero = "総得点が0点です。チェックログなら参加部門コードを CHECKLOG にしてください。";
    const Case cases[] = {
        {"all there", fillEntrant, true, {}},
        {"no code", [](JarlDialog& d) { fillEntrant(d); d.categoryCode = " "; }, true, {noCode}},
        {"no callsign", [](JarlDialog& d) { fillEntrant(d); d.callsign = ""; }, true, {noCall}},
        {"no score", fillEntrant, false, {zero}},
        {"a check log may score 0", [](JarlDialog& d) { fillEntrant(d); d.categoryCode = "checklog"; },
         false, {}},
        {"everything missing", [](JarlDialog& d) { d.categoryCode = ""; d.callsign = ""; }, false,
         {noCode, noCall, zero}},
    };
    // clearLog and loadProfile reset the log for each case. Clearing messages and dialogsRun makes
    // the counts checked below belong to this case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.doc.clearLog();
        f.doc.loadProfile();
        // The callsign left empty in the dialog is the log's own unless it has none.
        const bool noCallsign = std::find(c.warnings.begin(), c.warnings.end(), noCall) != c.warnings.end();
        // An empty dialog callsign would be filled from the log header. So the header is also
        // emptied, but only in the cases that expect the missing-callsign warning.
        f.doc.header.stationCallsign = noCallsign ? "" : "JA1ZLO";
        if (c.withQsos)
            logQso("JA1AAA", "10H");
        f.host.messages.clear();
        f.host.dialogsRun.clear();
        // "いいえ" goes back to the dialog; the second time it is cancelled.
        f.host.answers = {Answer::No};
        answerDialog(c.change);
        answerDialog(nullptr, false);
        const bool written = runJarlDialog(f.doc);
        if (c.warnings.empty()) {
            EXPECT_TRUE(written);
            EXPECT_TRUE(f.host.messages.empty()) << f.host.lastMessage();
            // A case without warnings uses neither the second script entry nor the No answer. They
            // are dropped here so they don't feed the next case.
            f.host.dialogScript.clear();
            f.host.answers.clear();
            continue;
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(f.host.dialogsRun.size(), 2u);
        ASSERT_EQ(f.host.messages.size(), 1u);
        std::string expected;
        for (const std::string& w : c.warnings)
            expected += (expected.empty() ? "" : "\n") + w;
        EXPECT_EQ(f.host.messages[0].text, expected + "\n\nこのまま書き出しますか?");
        EXPECT_EQ(f.host.messages[0].buttons, Buttons::YesNo);
    }
    // "はい" writes all the same.
    f.doc.clearLog();
    f.doc.loadProfile();
    f.host.messages.clear();
    // An empty log scores 0, so the warning appears; Yes on it writes anyway.
    f.host.answers = {Answer::Yes};
    answerDialog(nullptr);
    EXPECT_TRUE(runJarlDialog(f.doc));
}

TEST_F(JarlDialogTest, CharactersOutsideCp932SendTheOperatorBack)
{
    logQso("JA1AAA", "10H");
    answerDialog([](JarlDialog& d) {
        fillEntrant(d);
        d.name = "山田 😀";
    });
    // The second run changes only the name. The other fields are still those typed in the first
    // run, since the dialog came back holding them.
    answerDialog([](JarlDialog& d) { d.name = "山田 太郎"; });
    ASSERT_TRUE(runJarlDialog(f.doc));
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "氏名の「😀」はシフトJIS (CP932) にない文字なので書き出せません。");
    // The dialog came back with what was typed.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, "山田 😀");
    EXPECT_EQ(f.doc.jarl.name, "山田 太郎");
}

TEST_F(JarlDialogTest, QsosWhoseWordsChangeAreNamed)
{
    logQso("JA1AAA", "10H");
    logQso("JA2BBB", "");
    // The full-width letters have no ASCII form and are written as "?". The expected message
    // counts QSO rows from 1 and shows an empty received number written as "-".
    f.doc.qso(0).callsign = text::toCp932("JA1ＡＡ");
    answerDialog(fillEntrant);
    f.host.answers = {Answer::Yes};
    ASSERT_TRUE(runJarlDialog(f.doc));
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text,
              "1行目のQSO (JA1ＡＡ) のコールサイン「JA1ＡＡ」は「JA1??」と書き出します。\n"
              "2行目のQSO (JA2BBB) の受信ナンバーが空です (「-」と書き出します)。\n\n"
              "このまま書き出しますか?");
}

TEST_F(JarlDialogTest, CtrlHOpensTheSubmissionHelp)
{
    answerDialog([](JarlDialog& d) {
        ASSERT_TRUE(d.openHelp);
        d.openHelp();
    }, false);
    EXPECT_FALSE(runJarlDialog(f.doc));
    ASSERT_EQ(f.host.helpPages.size(), 1u);
    // The help page is looked for in the manual folder from the document's paths.
    EXPECT_EQ(f.host.helpPages[0], (f.doc.paths().manual() / "jarl.html").string());
    // The page is shipped.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(HANTO_SOURCE_DIR) / "manual/jarl.html"));
}

TEST_F(JarlDialogTest, TheExportRunsTheDialogFirstAndCancelWritesNothing)
{
    logQso("JA1AAA", "10H");
    // Cancelling the dialog stops the export before any save dialog opens.
    answerDialog(nullptr, false);
    EXPECT_FALSE(runExport(f.doc, kExportJarl));
    EXPECT_TRUE(f.host.fileRequests.empty());
    answerDialog(fillEntrant);
    const std::string target = (f.dir / "submit.txt").string();
    f.host.fileAnswers.push_back(target);
    ASSERT_TRUE(runExport(f.doc, kExportJarl));
    // The default name is the log's name with .zlo replaced by the upper-case TXT extension.
    EXPECT_EQ(f.host.fileRequests.back().defaultName, (f.dir / "allja2025.TXT").string());
    const std::string file = text::fromCp932(test::TempDir::read(target));
    EXPECT_NE(file.find("<CATEGORYCODE>CAM</CATEGORYCODE>\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("<ADDRESS>東京都千代田区\r\n丸の内2-7-2</ADDRESS>\r\n"), std::string::npos) << file;
    // The single logged QSO gives a total score of 1.
    EXPECT_NE(file.find("<TOTALSCORE>1</TOTALSCORE>\r\n"), std::string::npos) << file;
}
