#pragma once
// A settings sheet over a real "Hanto.ini" in a temporary program folder, with
// a recording main frame and the fake Host.
#include "FakeHost.h"
#include "TempDir.h"

#include "platform/Events.h"
#include "platform/Settings.h"
#include "app/settings/CHntPropertySheet.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace hanto::test {

// Records what the pages tell the main frame: the name of each page applied,
// and "closed" when the sheet closes.
class RecordingSink : public EventSink {
public:
    using Post = std::string;

    void send(const Event& e) override { sent.push_back(e); }
    void post(Event e) override
    {
        if (std::holds_alternative<SettingsSheetClosed>(e)) {
            posts.push_back("closed");
            return;
        }
        const auto* applied = std::get_if<SettingsApplied>(&e);
        ASSERT_NE(applied, nullptr) << "the sheet posts only what was applied";
        posts.push_back(nameOf(applied->page));
    }
    static std::string nameOf(SettingsSheetPage page)
    {
        switch (page) {
        case SettingsSheetPage::Display: return "Display";
        case SettingsSheetPage::Profile: return "Profile";
        case SettingsSheetPage::Category: return "Category";
        case SettingsSheetPage::Messages: return "Messages";
        case SettingsSheetPage::Interface: return "Interface";
        case SettingsSheetPage::Other: return "Other";
        }
        return "?";
    }

    std::vector<Post> posts;
    std::vector<Event> sent;
};

class SheetTest : public ::testing::Test {
protected:
    explicit SheetTest(std::string_view ini = {})
    {
        dir.write("Hanto.ini", ini);
        std::filesystem::create_directories(dir / "dat");
        settings.open(dir / "Hanto.ini");
        sheet = std::make_unique<CHntPropertySheet>(host, settings, sink, AppPaths(dir.path()));
        sheet->setDesktopSize(1920, 1080);
    }

    // The file as a fresh reader of it sees it.
    Settings onDisk() const { return Settings(dir / "Hanto.ini"); }
    std::string fileText() const { return TempDir::read(dir / "Hanto.ini"); }
    // Opens the sheet and turns to `page`.
    void openAt(int page)
    {
        sheet->open();
        sheet->showPage(page);
    }

    TempDir dir;
    FakeHost host;
    RecordingSink sink;
    Settings settings;
    std::unique_ptr<CHntPropertySheet> sheet;
};

} // namespace hanto::test
