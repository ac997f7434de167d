// The settings window "Hanto設定": opened from the Tools menu, edited through its
// controls, confirmed with its buttons; what it writes lands in Hanto.ini.
#include "MainWindow.h"
#include "SettingsPageViews.h"
#include "SettingsSheetView.h"
#include "app/MainFrame.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "app/settings/InterfacePage.h"
#include "app/settings/CHntPropertySheet.h"
#include "rig/RigModels.h"
#include "text/Cp932.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;
using hanto::test::TempDir;
using Sheet = CHntPropertySheet;

namespace {

// Looks through the Tools menu for an action by its full text, & marks included; returns nullptr
// when none matches.
QAction* toolsAction(ui::MainWindow& w, const char* text)
{
    for (QAction* top : w.menuBar()->actions())
        if (top->text() == QString::fromUtf8("ツール(&T)"))
            for (QAction* a : top->menu()->actions())
                if (a->text() == QString::fromUtf8(text))
                    return a;
    return nullptr;
}

// The field beside the label of this text on a page.
QWidget* buddyFor(QWidget* page, const char* label)
{
    // The first label whose text matches exactly, & marks included, wins; the result is also
    // nullptr when that label has no buddy.
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8(label))
            return l->buddy();
    return nullptr;
}

// Both yield nullptr when the buddy is another kind of control.
QLineEdit* editFor(QWidget* page, const char* label) { return qobject_cast<QLineEdit*>(buddyFor(page, label)); }
QComboBox* comboFor(QWidget* page, const char* label) { return qobject_cast<QComboBox*>(buddyFor(page, label)); }

QCheckBox* checkFor(QWidget* page, const char* text)
{
    for (QCheckBox* c : page->findChildren<QCheckBox*>())
        if (c->text() == QString::fromUtf8(text))
            return c;
    return nullptr;
}

// The pages the sheet applied, in order, and "closed" when it closed.
class RecordingSink : public EventSink {
public:
    // Sent events are ignored; only posted ones are recorded.
    void send(const Event&) override {}
    void post(Event e) override
    {
        // An applied page other than these three is recorded as "other page"; any other event is
        // dropped.
        if (std::holds_alternative<SettingsSheetClosed>(e))
            posts.push_back("closed");
        else if (const auto* applied = std::get_if<SettingsApplied>(&e))
            posts.push_back(applied->page == SettingsSheetPage::Display    ? "Display"
                            : applied->page == SettingsSheetPage::Category ? "Category"
                            : applied->page == SettingsSheetPage::Messages ? "Messages"
                                                                            : "other page");
    }
    std::vector<std::string> posts;
};

// The view alone, over a settings file in a temporary program folder.
struct ViewFixture {
    // The INI file is written before it is opened, and the empty dat folder lets tests add contest
    // files under it; openSheet opens the sheet as the Tools menu does.
    explicit ViewFixture(std::string_view ini = {})
    {
        dir.write("Hanto.ini", ini);
        std::filesystem::create_directories(dir / "dat");
        settings.open(dir / "Hanto.ini");
        view = std::make_unique<ui::SettingsSheetView>(host, settings, sink, AppPaths(dir.path()));
        view->openSheet();
    }
    // A fresh read of the file, so checks see only what was written to disk, not the open
    // settings.
    Settings onDisk() const { return Settings(dir / "Hanto.ini"); }
    QWidget* page(int index)
    {
        // The tab is made current first, so focus and page checks see the page as the user would.
        view->tabs()->setCurrentIndex(index);
        return view->pageView(index);
    }

    // The view is declared last and destroyed first, before the host, settings and sink it was
    // given.
    TempDir dir;
    FakeHost host;
    RecordingSink sink;
    Settings settings;
    std::unique_ptr<ui::SettingsSheetView> view;
};

} // namespace

TEST(SettingsSheetView, OpensFromTheToolsMenuAndOkWritesHantoIni)
{
    TempDir dir;
    FakeHost host;
    dir.write("Hanto.ini", "[Profile]\nCallsign=JA1AAA\n");
    Settings settings(dir / "Hanto.ini");
    ui::MainWindow w(host, settings, AppPaths(dir.path()));
    w.show();
    w.drainEvents();
    QAction* open = toolsAction(w, "設定(&E)");
    ASSERT_NE(open, nullptr);
    // Opens the sheet as a non-modal window of its own, with six pages, starting on the first.
    open->trigger();

    auto* view = w.findChild<ui::SettingsSheetView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isWindow());
    EXPECT_FALSE(view->isModal());
    EXPECT_EQ(view->windowTitle(), QString::fromUtf8("Hanto設定"));
    EXPECT_TRUE(w.frame().settingsWindowOpen());
    ASSERT_EQ(view->tabs()->count(), 6);
    const char* titles[] = {"表示", "プロファイル", "カテゴリー", "メッセージメモリ", "インタフェース", "その他"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view->tabs()->tabText(i), QString::fromUtf8(titles[i]));
    EXPECT_EQ(view->tabs()->currentIndex(), 0);

    view->tabs()->setCurrentIndex(Sheet::kProfilePage);
    QLineEdit* callsign = editFor(view->pageView(Sheet::kProfilePage), "コールサイン(&C)");
    ASSERT_NE(callsign, nullptr);
    EXPECT_EQ(callsign->text(), "JA1AAA");
    callsign->setText("JA1NEW");
    // OK hides the window and writes Hanto.ini at once; the console only sees the new callsign
    // after the main window drains its events.
    QTest::mouseClick(view->okButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());

    EXPECT_NE(TempDir::read(dir / "Hanto.ini").find("Callsign=JA1NEW"), std::string::npos);
    w.drainEvents();
    EXPECT_EQ(w.frame().console().myCallsign(), "JA1NEW");
    EXPECT_FALSE(w.frame().settingsWindowOpen());

    // Opened again, the same window starts anew on "表示" from the file.
    open->trigger();
    // Opened again, it reuses the one view and its widgets, so the callsign field from the first
    // opening shows the saved value.
    EXPECT_EQ(w.findChildren<ui::SettingsSheetView*>().size(), 1);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->tabs()->currentIndex(), 0);
    view->tabs()->setCurrentIndex(Sheet::kProfilePage);
    EXPECT_EQ(callsign->text(), "JA1NEW");
    view->close();   // the window's own close button cancels
    EXPECT_FALSE(view->sheet().isOpen());
}

TEST(SettingsSheetView, ARefusedPortKeepsTheWindowOpenWithTheFocusInTheField)
{
    ViewFixture f("[Network]\nPort=1024\n");
    QWidget* page = f.page(Sheet::kInterfacePage);
    QLineEdit* port = editFor(page, "ポート(&P)");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->text(), "1024");
    // 65536 is one past the top of the range the message states.
    port->setText("65536");
    // Another page is current when OK is pressed, so the checks below show the sheet going back to
    // the interface page.
    f.page(Sheet::kOtherPage);
    QTest::mouseClick(f.view->okButton(), Qt::LeftButton);
    EXPECT_EQ(f.host.lastMessage(), "「ポート」には 0 から 65535 までの整数を入力してください。");
    EXPECT_TRUE(f.view->isVisible());
    EXPECT_EQ(f.view->tabs()->currentIndex(), Sheet::kInterfacePage);
    EXPECT_EQ(f.view->focusWidget(), port);
    // The refused value writes nothing and posts nothing.
    EXPECT_EQ(f.onDisk().getInt("Network", "Port", 0), 1024);
    EXPECT_TRUE(f.sink.posts.empty());

    port->setText("2000");
    // Apply writes the accepted value and leaves the window open.
    QTest::mouseClick(f.view->applyButton(), Qt::LeftButton);
    EXPECT_TRUE(f.view->isVisible());
    EXPECT_EQ(f.onDisk().getInt("Network", "Port", 0), 2000);
}

// The spin buttons beside the CW speed and the priority step within the ranges
// the page accepts, taken from the settings schema.
TEST(SettingsSheetView, SpinButtonsStopAtTheSchemaRanges)
{
    ViewFixture f;
    QWidget* page = f.page(Sheet::kInterfacePage);
    QLineEdit* wpm = editFor(page, "CW速度(&WPM)");
    QLineEdit* priority = editFor(page, "CW優先度(&P)");
    ASSERT_TRUE(wpm && priority);
    EXPECT_EQ(wpm->text().toInt(), keys::CwWpm.defaultNumber());
    EXPECT_EQ(priority->text().toInt(), keys::CwPriority.defaultNumber());
    // Clicks every arrow button of that direction on the page, so both spin pairs move together.
    auto clickAll = [page](Qt::ArrowType arrow) {
        for (QToolButton* b : page->findChildren<QToolButton*>())
            if (b->arrowType() == arrow)
                b->click();
    };
    const struct {
        QLineEdit* edit;
        IntKey key;
    } spins[] = {{wpm, keys::CwWpm}, {priority, keys::CwPriority}};
    for (const auto& s : spins)
        s.edit->setText(QString::number(s.key.max() - 1));
    clickAll(Qt::UpArrow);
    clickAll(Qt::UpArrow);
    for (const auto& s : spins)
        EXPECT_EQ(s.edit->text().toInt(), s.key.max()) << s.key.key();
    for (const auto& s : spins)
        s.edit->setText(QString::number(s.key.min() + 1));
    clickAll(Qt::DownArrow);
    clickAll(Qt::DownArrow);
    for (const auto& s : spins)
        EXPECT_EQ(s.edit->text().toInt(), s.key.min()) << s.key.key();
}

TEST(SettingsSheetView, DisabledControlsAreShownDisabled)
{
    ViewFixture f;
    QWidget* profile = f.page(Sheet::kProfilePage);
    for (const char* label : {"氏名(&N)", "住所(&A)", "CQゾーン($&Z)", "ITUゾーン($&I)"}) {
        QLineEdit* edit = editFor(profile, label);
        ASSERT_NE(edit, nullptr) << label;
        EXPECT_FALSE(edit->isEnabled()) << label;
    }
    EXPECT_TRUE(editFor(profile, "県($&V)")->isEnabled());
    EXPECT_FALSE(profile->findChild<QListWidget*>()->isEnabled());
    QWidget* other = f.page(Sheet::kOtherPage);
    EXPECT_FALSE(checkFor(other, "デュープを許可(&D)")->isEnabled());
    EXPECT_FALSE(checkFor(other, "ポストコンテストモード(&P)")->isEnabled());
    EXPECT_TRUE(checkFor(other, "コンソールの特殊キーに「TAB」を加える(&T)")->isEnabled());
    QWidget* category = f.page(Sheet::kCategoryPage);
    EXPECT_FALSE(checkFor(category, "電信・電話それぞれの交信が有効")->isEnabled());
}

TEST(SettingsSheetView, BandsMemoriesAndAContestChoiceThroughTheControls)
{
    // The 7 entry holds twelve values; its first, 1, has the 7 MHz box checked, and unchecking the
    // box turns only that value to 0. Bank B already has TU on Fn01.
    ViewFixture f("[Category]\n7=1,0,1,1,1,1,0,1,1,1,1,0\n[CwMsgMemoryB]\nFn01=TU\n");
    f.dir.write("dat/test.cfg", "#Test Contest\nnr 599$P\ndat test\n");

    QCheckBox* band7 = checkFor(f.view->pageView(Sheet::kDisplayPage), "&7MHz");
    ASSERT_NE(band7, nullptr);
    EXPECT_TRUE(band7->isChecked());
    band7->setChecked(false);

    auto* memories = static_cast<ui::MessagesPageView*>(f.page(Sheet::kMessagesPage));
    QLineEdit* fn1 = editFor(memories, "Fn&1");
    fn1->setText("CQ $M");
    // One Fn1 field serves both banks: switching tabs keeps what was typed for the bank being left
    // and loads the other, tab 0 being bank A and tab 1 bank B, as the file shows.
    memories->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(fn1->text(), "TU");
    fn1->setText("TU $M");
    memories->tabBar()->setCurrentIndex(0);
    EXPECT_EQ(fn1->text(), "CQ $M");

    QWidget* category = f.page(Sheet::kCategoryPage);
    auto* contest = category->findChildren<QComboBox*>().at(0);
    const int index = contest->findText("Test Contest");
    ASSERT_GE(index, 0);
    contest->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which only a user's choice raises, so the test
    // emits it to load the contest file's number.
    emit contest->activated(index);
    EXPECT_EQ(editFor(category, "コンテストナンバー(&N)")->text(), "599$P");

    QTest::mouseClick(f.view->okButton(), Qt::LeftButton);
    Settings disk = f.onDisk();
    EXPECT_EQ(disk.getString("Category", "7"), "0,0,1,1,1,1,0,1,1,1,1,0");
    EXPECT_EQ(disk.getString("CwMsgMemoryA", "Fn01"), "CQ $M");
    EXPECT_EQ(disk.getString("CwMsgMemoryB", "Fn01"), "TU $M");
    // The contest file gives the name after #, the number after nr, and, from its dat line, the
    // full path of test.dat in the dat folder.
    EXPECT_EQ(disk.getString("Category", "Test"), "Test Contest");
    EXPECT_EQ(disk.getString("Category", "Send"), "599$P");
    EXPECT_EQ(disk.getString("Category", "DatFile"), (f.dir / "dat/test.dat").string());
    const std::vector<std::string> posts = {"Display", "Category", "Messages", "closed"};
    // Only the three edited pages post, in page order, followed by the close.
    EXPECT_EQ(f.sink.posts, posts);
}

TEST(SettingsSheetView, ATypedContestNameIsStoredAsItStands)
{
    ViewFixture f;
    f.dir.write("dat/test.cfg", "#Test Contest\nnr 599\n");
    QWidget* category = f.page(Sheet::kCategoryPage);
    auto* contest = category->findChildren<QComboBox*>().at(0);
    const int choices = contest->count();
    contest->lineEdit()->setText(QString::fromUtf8("手入力"));
    // Enter on a typed name adds no entry to the list.
    QTest::keyClick(contest->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(contest->count(), choices);
    QTest::mouseClick(f.view->okButton(), Qt::LeftButton);
    Settings disk = f.onDisk();
    // The typed name is stored in CP932, and the number stored is $V$P, not the test contest's
    // number.
    EXPECT_EQ(disk.getString("Category", "Test"), text::toCp932("手入力"));
    EXPECT_EQ(disk.getString("Category", "Send"), "$V$P");
}

TEST(SettingsSheetView, CancelWritesNothing)
{
    ViewFixture f("[Console]\nKeyMode=0\n");
    const std::string before = TempDir::read(f.dir / "Hanto.ini");
    QCheckBox* tab = checkFor(f.page(Sheet::kOtherPage), "コンソールの特殊キーに「TAB」を加える(&T)");
    tab->setChecked(true);
    QTest::mouseClick(f.view->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(f.view->isVisible());
    // Cancel leaves the file byte for byte as it was and posts only the close.
    EXPECT_EQ(TempDir::read(f.dir / "Hanto.ini"), before);
    EXPECT_EQ(f.sink.posts, (std::vector<std::string>{"closed"}));
}

// Every page's tab is in view when the window opens at its own size: none hides
// behind the tab bar's scroll arrows.
TEST(SettingsSheetView, EveryTabIsInViewAtTheOpeningSize)
{
    ViewFixture f;   // opened as the Tools menu opens it
    QApplication::processEvents();
    QTabBar* bar = f.view->tabs()->tabBar();
    ASSERT_EQ(bar->count(), CHntPropertySheet::kPageCount);
    // The last tab ends within the bar and the first starts at its left edge, so the bar is not
    // scrolled.
    EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width());
    EXPECT_EQ(bar->tabRect(0).left(), 0);
}

// The sheet's rig choice is the rig model table, row for row.
TEST(SettingsSheetView, RigChoicesAreTheModelTable)
{
    ViewFixture f;
    QComboBox* rig = comboFor(f.page(Sheet::kInterfacePage), InterfacePage::kRigLabel);
    ASSERT_NE(rig, nullptr);
    QStringList shown;
    for (int i = 0; i < rig->count(); ++i)
        shown << rig->itemText(i);
    QStringList table;
    // The same texts in the same order as rigModels.
    for (const auto& m : rigModels())
        table << QString::fromUtf8(m.text);
    EXPECT_EQ(shown, table);
}

// The radio is set up from the sheet as well as from the band map: "rigctld"
// is a choice, and the port takes a device path or host:port typed in.
TEST(SettingsSheetView, RigctldAndATypedPortAreStored)
{
    ViewFixture f;
    QWidget* page = f.page(Sheet::kInterfacePage);
    QComboBox* rig = comboFor(page, InterfacePage::kRigLabel);
    QComboBox* port = comboFor(page, InterfacePage::kPortLabel);
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(port, nullptr);
    const int rigctld = rig->findText("rigctld");
    ASSERT_GE(rigctld, 0);
    rig->setCurrentIndex(rigctld);
    // Choosing rigctld offers a host:port entry among the ports, and the port box takes free text.
    EXPECT_GE(port->findText("localhost:4532"), 0);
    ASSERT_TRUE(port->isEditable());
    port->setEditText("radio.local:4532");

    QTest::mouseClick(f.view->okButton(), Qt::LeftButton);
    Settings disk = f.onDisk();
    // The rig choice and the typed port are written as they stand.
    EXPECT_EQ(disk.getString("Interface", "Rig1"), "rigctld");
    EXPECT_EQ(disk.getString("Interface", "Port1"), "radio.local:4532");
}
