// Ctrl+F in the log list: the search ignores case, and the keyboard stays in
// the search box, so the next Enter searches again instead of opening a QSO.
#include "LogTableModel.h"
#include "LogView.h"
#include "MainWindow.h"
#include "document/CHantoDoc.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;

namespace {

struct FindWindow {
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    ui::MainWindow window{host, settings, AppPaths(dir.path())};

    FindWindow()
    {
        for (const char* call : {"JA1AAA", "JH2ZZZ", "JA3CCC"})
            window.document().appendQso(std::make_unique<CQso>(1131053400, call, 599, "10H", 599, "11M",
                                                               "11", 0, "", 0, 2, 0, 3, 1, 0, "", ""));
        window.document().updateAllViews();
        host.messages.clear();
    }

    QDialog* findDialog()
    {
        window.logView()->openFindDialog();
        auto dialogs = window.logView()->findChildren<QDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.back();
    }
};

QPushButton* button(QDialog* dialog, const char* prefix)
{
    for (auto* b : dialog->findChildren<QPushButton*>())
        if (b->text().startsWith(QString::fromUtf8(prefix)))
            return b;
    return nullptr;
}

} // namespace

TEST(LogFind, LowerCaseFindsTheCallAndTheKeyboardStaysInTheSearchBox)
{
    FindWindow w;
    QDialog* dialog = w.findDialog();
    ASSERT_NE(dialog, nullptr);
    auto* text = dialog->findChild<QLineEdit*>();
    QPushButton* next = button(dialog, "次を検索");
    ASSERT_TRUE(text && next);

    text->setText("zzz");
    next->click();
    EXPECT_TRUE(w.host.messages.empty()) << w.host.lastMessage();
    EXPECT_EQ(w.window.logView()->currentIndex().row(), 1);
    EXPECT_EQ(dialog->focusWidget(), text);

    // A miss: the message, then the keyboard is back in the box, not on the list.
    next->click();
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0].text, "コールサイン 'zzz' が見つかりません。");
    EXPECT_EQ(dialog->focusWidget(), text);
}
