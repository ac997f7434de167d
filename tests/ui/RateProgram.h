/*
 * Builds the whole program in a temporary folder with the host's clock at 01:30 Japan time, and
 * fills its log for the rate tests. QSO times come from jst, and the clock from jst less kJst.
 * settle runs Qt events, the window's queued messages, then Qt events again, so work the messages
 * queue also runs before a test looks.
 */
#pragma once
// The program with a two-operator evening in its log, for the tests of the
// rate window and the contest summary, and pixel counts of their pictures.
#include "AssistantWindowSet.h"
#include "MainWindow.h"
#include "RateView.h"
#include "app/MainFrame.h"
#include "document/CHantoDoc.h"
#include "platform/Settings.h"

#include "FakeHost.h"
#include "TempDir.h"

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

namespace hanto::test::rates {

constexpr std::int64_t kJst = 9 * 3600;
// Band indexes as the log stores them; the score window shows band 2 as 7.
constexpr int k7 = 2, k14 = 4, k21 = 6;

inline std::int64_t jst(int day, int hour, int minute)
{
    // Only day, hour and minute vary; year and month are the same for every test time.
    return secondsFromCalendar(2024, 11, day, hour, minute, 0);
}

inline std::unique_ptr<CQso> qso(const std::string& call, std::int64_t time, int band,
                                 const std::string& multi, const std::string& op)
{
    return std::make_unique<CQso>(time, call, 599, "10M", 599, multi + "M", multi, 0, "", 0, band, 0, 2, 1,
                                  0, op, "");
}

struct Program {
    TempDir dir;
    FakeHost host;
    Settings settings;
    std::unique_ptr<ui::MainWindow> window;

    Program()
    {
        std::filesystem::copy(HANTO_SOURCE_DIR "/dat", dir / "dat", std::filesystem::copy_options::recursive);
        dir.write("Hanto.ini", "[Profile]\r\nCallsign=JA1ZZZ\r\nProv=10\r\n");
        settings.open(dir / "Hanto.ini");
        // The clock is set nine hours before the jst value of 01:30, the offset kJst holds; the
        // rate test takes 1 o'clock as the current hour.
        host.wallClock = jst(3, 1, 30) - kJst;
        window = std::make_unique<ui::MainWindow>(host, settings, AppPaths(dir.path()));
        window->show();
        settle();
    }
    void settle()
    {
        QApplication::processEvents();
        window->drainMessages();
        QApplication::processEvents();
    }
    CMainFrame& frame() { return window->frame(); }
    ui::RateView* view() { return window->assistants().rate(); }
    // A two-operator evening over midnight, with a silent hour.
    void fillLog()
    {
        CHantoDoc& doc = window->document();
        const char* multis[] = {"10", "11", "12", "13", "14", "15", "16", "17"};
        int n = 0;
        // 15 QSOs from 21:00, one every four minutes: the five with n divisible by 3 on 14 MHz and
        // the other ten on 7 MHz, odd n by OP1. Then six on 21 MHz from 22:00 by OP1, none at 23,
        // and four after midnight on 7 MHz by OP2, 25 in all.
        for (int minute = 0; minute < 60; minute += 4, ++n)
            doc.appendQso(qso("JA1A" + std::to_string(n), jst(2, 21, minute), n % 3 ? k7 : k14,
                              multis[n % 8], n % 2 ? "OP1" : "OP2"));
        for (int minute = 0; minute < 60; minute += 10, ++n)
            doc.appendQso(qso("JA2B" + std::to_string(n), jst(2, 22, minute), k21, multis[n % 8], "OP1"));
        for (int minute = 5; minute < 60; minute += 15, ++n)
            doc.appendQso(qso("JA3C" + std::to_string(n), jst(3, 0, minute), k7, "20", "OP2"));
        // The views are told of the whole log and the clock timer ticks once before settle runs
        // what follows.
        doc.updateAllViews();
        host.fireTimer(CMainFrame::kClockTimer);
        settle();
    }
};

// Pixels that differ from the picture's background, white.
inline int countNotBackground(const QImage& image)
{
    const QRgb background = qRgb(255, 255, 255);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != background;
    return n;
}

inline int countColour(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour.rgb();
    return n;
}

} // namespace hanto::test::rates
