#pragma once
// A settings sheet over a real "Hanto.ini" in a temporary program folder, with
// a recording main frame and the fake Host.
#include "FakeHost.h"
#include "TempDir.h"

#include "platform/Messages.h"
#include "platform/Settings.h"
#include "app/settings/CHntPropertySheet.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

namespace hanto::test {

// Records what the pages tell the main frame.
class RecordingSink : public MessageSink {
public:
    using Post = std::pair<std::intptr_t, std::intptr_t>;   // wParam, lParam

    std::intptr_t sendMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override
    {
        Message m;
        m.id = message;
        m.wParam = wParam;
        m.lParam = lParam;
        sent.push_back(std::move(m));
        return 0;
    }
    void postMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override
    {
        EXPECT_EQ(message, UM_SETTINGS_CHANGED);
        posts.push_back({wParam, lParam});
    }

    std::vector<Post> posts;
    std::vector<Message> sent;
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
