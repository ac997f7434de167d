#pragma once
// A log document of its own: a temporary program folder, a settings file in it
// and the scripted Host.
#include "FakeHost.h"
#include "TempDir.h"

#include "app/Settings.h"
#include "log/CHantoDoc.h"

namespace hanto::test {

struct DocFixture {
    TempDir dir;
    FakeHost host;
    Settings settings{dir / "Hanto.ini"};
    CHantoDoc doc{host, settings, AppPaths(dir.path())};
};

} // namespace hanto::test
