#include "KeyerSetup.h"

#include "app/KeyerWiring.h"
#include "app/MainFrame.h"
#include "keyer/AudioOut.h"
#include "keyer/CwClock.h"
#include "keyer/KeyerStation.h"

namespace hanto::ui {

KeyerSetup::KeyerSetup(CMainFrame& frame, Host& host, const Settings& settings)
    : frame_(frame), clock_(std::make_unique<MonotonicClock>()),
      audio_(std::make_unique<SilentAudio>())
{
    MorseTable table;
    table.loadFile(MorseTable::kFileName);   // the current folder, beside Hanto.ini
    station_ = std::make_unique<KeyerStation>(frame, *clock_, makeHidapiBackend(), audio_.get(),
                                              std::move(table));
    wireKeyerStation(frame, *station_, host, settings);
}

KeyerSetup::~KeyerSetup()
{
    frame_.attachKeyer(nullptr);
    station_.reset();
}

} // namespace hanto::ui
