// The Qt forms of the dialog models: what the operator types comes back into
// the model on OK, and nothing on cancel.
#include "DocumentDialogViews.h"
#include "HelpWindow.h"
#include "QtHost.h"
#include "ToolDialogViews.h"
#include "document/ContestData.h"
#include "document/CheckListDialog.h"
#include "document/BulkChangeCommand.h"
#include "document/CabrilloDialog.h"
#include "document/DocumentDialogs.h"
#include "document/JarlDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace hanto;

namespace {

// Runs `dialog` through the Qt host; `operate` works on the open window and
// decides whether it is accepted.
bool runWith(Dialog& dialog, std::function<bool(QDialog&)> operate)
{
    // The host gets both the document and the tool views registered, so any dialog model used in
    // these tests finds its form.
    ui::QtHost host;
    ui::registerDocumentDialogs(host);
    ui::registerToolDialogs(host);
    // A zero timer fires only once an event loop runs, so this code runs inside the modal loop
    // that runDialog enters, when the form is already the active modal widget.
    QTimer::singleShot(0, [operate] {
        auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        // Accepting or rejecting here decides the value runDialog returns and whether the edited
        // fields are copied back into the model.
        if (operate(*open))
            open->accept();
        else
            open->reject();
    });
    return host.runDialog(dialog);
}

} // namespace

TEST(DialogViews, SentNumberComesBackOnOk)
{
    SentNumberDialog d;
    d.sentNumber = "10H";
    // The form starts with the model's value, and the edit made here reaches the model only
    // because the lambda returns true.
    EXPECT_TRUE(runWith(d, [](QDialog& w) {
        auto* edit = w.findChild<QLineEdit*>();
        EXPECT_EQ(edit->text(), "10H");
        edit->setText("20M");
        return true;
    }));
    EXPECT_EQ(d.sentNumber, "20M");
    // A second run on the same model is cancelled, so the typed "99" is thrown away and the value
    // from the first run remains.
    EXPECT_FALSE(runWith(d, [](QDialog& w) {
        w.findChild<QLineEdit*>()->setText("99");
        return false;
    }));
    EXPECT_EQ(d.sentNumber, "20M");
}

TEST(DialogViews, ContestDataAndCheckListSettings)
{
    ContestDataDialog contest;
    contest.callsign = "JA1ZLO";
    contest.contestName = "ALL JA";
    EXPECT_TRUE(runWith(contest, [](QDialog& w) {
        // findChildren lists the line edits in the order they were created: the first holds the
        // callsign and the second the contest name.
        auto edits = w.findChildren<QLineEdit*>();
        EXPECT_EQ(edits.at(0)->text(), "JA1ZLO");
        edits.at(1)->setText(QString::fromUtf8("東京コンテスト"));
        w.findChildren<QSpinBox*>().at(0)->setValue(3);
        return true;
    }));
    EXPECT_EQ(contest.contestName, "東京コンテスト");
    // The coefficient is unsigned in the model, so it is compared with 3u.
    EXPECT_EQ(contest.coefficient, 3u);

    CheckListSettingsDialog list;
    EXPECT_TRUE(runWith(list, [](QDialog& w) {
        // QSpinBox clamps setValue to its range, so the model receives the spin box minimum
        // instead of 0.
        w.findChildren<QSpinBox*>().at(0)->setValue(0);   // below the range: kept at 1
        w.findChild<QCheckBox*>()->setChecked(false);
        return true;
    }));
    EXPECT_EQ(list.stationsPerLine, CheckListSettingsDialog::kMinimum);
    EXPECT_FALSE(list.showPortable);
}

TEST(DialogViews, JarlSummaryOffersCodesTakesLinesAndOpensItsHelp)
{
    JarlDialog d;
    // Each choice holds a code followed by its description, and the stored category keeps the
    // whole text of the chosen entry.
    d.categoryChoices = {"CAM  電信 全バンド 100W", "PA"};
    d.categoryCode = "PA";
    d.callsign = "JA1ZLO/1";
    d.address = "東京都\n千代田区";
    d.totalScore = 306;
    d.contestName = "ALL JAコンテスト";
    // This counts the calls made through the openHelp callback; the lambda captures it by
    // reference, and the check below expects exactly one call.
    int helpOpened = 0;
    d.openHelp = [&helpOpened] { ++helpOpened; };
    EXPECT_TRUE(runWith(d, [](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8("JARL電子ログ作成"));
        auto* category = w.findChild<QComboBox*>(QStringLiteral("category"));
        EXPECT_TRUE(category->isEditable());
        EXPECT_EQ(category->count(), 2);
        EXPECT_EQ(category->currentText(), "PA");
        category->setCurrentIndex(0);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("totalScore"))->text(), "306");
        auto* address = w.findChild<QPlainTextEdit*>(QStringLiteral("address"));
        EXPECT_EQ(address->toPlainText(), QString::fromUtf8("東京都\n千代田区"));
        address->setPlainText(QString::fromUtf8("大阪府\n大阪市\n北区"));
        w.findChild<QLineEdit*>(QStringLiteral("email"))->setText("a@b.jp");
        w.findChild<QLineEdit*>(QStringLiteral("power"))->setText("50");
        w.findChild<QPlainTextEdit*>(QStringLiteral("operators"))->setPlainText("JA1A\nJA1B");
        // Ctrl+H in any field of the dialog asks for the help page.
        w.activateWindow();
        // The window must be active before the key is sent, because the Ctrl+H shortcut fires only
        // in the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.findChild<QLineEdit*>(QStringLiteral("callsign"))->setFocus();
        QTest::keyClick(w.findChild<QLineEdit*>(QStringLiteral("callsign")), Qt::Key_H, Qt::ControlModifier);
        return true;
    }));
    EXPECT_EQ(helpOpened, 1);
    EXPECT_EQ(d.categoryCode, "CAM  電信 全バンド 100W");
    // The model stores the whole choice text, and categoryCodeOfChoice takes "CAM" from the front
    // of "CAM  ...".
    EXPECT_EQ(categoryCodeOfChoice(d.categoryCode), "CAM");
    EXPECT_EQ(d.address, "大阪府\n大阪市\n北区");
    EXPECT_EQ(d.email, "a@b.jp");
    EXPECT_EQ(d.power, "50");
    EXPECT_EQ(d.operators, "JA1A\nJA1B");
    // The callsign field was focused but not edited, so it still holds the model's value after OK.
    EXPECT_EQ(d.callsign, "JA1ZLO/1");
}

// A help page asked for from a modal dialog opens in a window of that dialog,
// which the dialog does not block.
TEST(DialogViews, HelpAskedFromAModalDialogBelongsToIt)
{
    // No views are registered and no parent widget is set, so the help window can only get its
    // parent from the modal dialog that is running.
    ui::QtHost host;
    QDialog modal;
    QTimer::singleShot(0, [&host, &modal] {
        // The page does not exist, yet a help window must still open and show.
        host.openHelp("/nonexistent/jarl.html");
        ASSERT_NE(host.helpWindow(), nullptr);
        EXPECT_EQ(host.helpWindow()->parentWidget(), &modal);
        EXPECT_TRUE(host.helpWindow()->isVisible());
        // Rejecting ends modal.exec() below, which is the event loop that ran this timer.
        modal.reject();
    });
    modal.exec();
}

TEST(DialogViews, CabrilloClaimedScoreIsEditable)
{
    CabrilloDialog d;
    d.claimedScore = "306";
    EXPECT_TRUE(runWith(d, [](QDialog& w) {
        auto* score = w.findChild<QLineEdit*>(QStringLiteral("claimedScore"));
        EXPECT_TRUE(score->isEnabled());
        EXPECT_EQ(score->text(), "306");
        score->setText("310");
        return true;
    }));
    EXPECT_EQ(d.claimedScore, "310");
}

TEST(DialogViews, UnknownDialogIsCancelled)
{
    // This dialog name matches no registered view, so the host has no form to open for it.
    struct Unknown : Dialog {
        const char* dialogName() const override { return "NoSuchDialog"; }
    } unknown;
    ui::QtHost host;
    // No form opens, so no timer is needed, and runDialog reports the dialog as cancelled.
    EXPECT_FALSE(host.runDialog(unknown));
}

TEST(DialogViews, BulkChangeTakesOnlyTheCheckedLines)
{
    BulkChangeDialog bulk;
    bulk.memo.value = "old";
    bulk.sentNumber.value = "10H";
    EXPECT_TRUE(runWith(bulk, [](QDialog& w) {
        // The checkboxes are found by their label; only the memo line is checked, and every other
        // line stays unchecked.
        for (QCheckBox* box : w.findChildren<QCheckBox*>()) {
            if (box->text() != QString::fromUtf8("ﾒﾓ(&M)"))
                continue;
            box->setChecked(true);
            // Each line edit carries an "enabledBy" property that points to the checkbox
            // controlling it, so only the memo edit gets the new text.
            for (QLineEdit* edit : w.findChildren<QLineEdit*>())
                if (edit->property("enabledBy").value<QObject*>() == box)
                    edit->setText(QString::fromUtf8("移動"));
        }
        return true;
    }));
    EXPECT_TRUE(bulk.memo.enabled);
    EXPECT_EQ(bulk.memo.value, "移動");
    // The sent number line had a value but was left unchecked, so it comes back disabled.
    EXPECT_FALSE(bulk.sentNumber.enabled);
    EXPECT_FALSE(bulk.shiftTime);
}
