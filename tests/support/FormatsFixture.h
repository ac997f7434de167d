#pragma once
// A document in a temporary folder with a scripted host, for the file commands.
#include "platform/Settings.h"
#include "document/CHantoDoc.h"

#include "FakeHost.h"
#include "GoldenLog.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hanto::test {

class FormatsTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeHost host;
    Settings settings;   // in memory
    std::unique_ptr<CHantoDoc> doc = newDoc();

    std::unique_ptr<CHantoDoc> newDoc()
    {
        return std::make_unique<CHantoDoc>(host, settings, AppPaths(dir.path()));
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string write(const std::string& name, std::string_view bytes) const
    {
        return dir.write(name, bytes).string();
    }
};

} // namespace hanto::test
