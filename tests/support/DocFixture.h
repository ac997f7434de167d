#pragma once
// A log document of its own: a temporary program folder, a settings file in it
// and the scripted Host.
#include "FakeHost.h"
#include "TempDir.h"

#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hanto::test {

struct DocFixture {
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    CHantoDoc doc{host, settings, AppPaths(dir.path())};

    // Appends a 7 MHz CW QSO at high power worth one point.
    CQso& addQso(const std::string& callsign, std::int64_t time)
    {
        auto q = std::make_unique<CQso>();
        q->time = time;
        q->callsign = callsign;
        q->band = 2;
        q->mode = 0;
        q->power = 3;
        q->points = 1;
        return doc.appendQso(std::move(q));
    }
};

} // namespace hanto::test
