// The rig model table: every row is complete for its family, each quirk is a
// column the protocols follow, and the band map's menu lists the table.
#include "rig/BandMapWindow.h"
#include "rig/IcomProtocol.h"
#include "rig/KenwoodProtocol.h"
#include "rig/RigModels.h"
#include "rig/RigProtocol.h"
#include "rig/RigService.h"
#include "rig/YaesuProtocol.h"

#include "RigTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hanto {
namespace {

using test::joined;
using test::RecordingContext;

// Linear search of the initializer list: true when value equals any entry, so an empty list always
// gives false.
bool isOneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Walks every row once, checking it against each lookup (rigModel, rigModelFromText, defaultBaud,
// rigModelOfRadioId) and against its family's rules; the texts and radioIds sets fail insert on
// the second sighting of a value, which is how duplicates are caught.
TEST(RigModelTable, EveryRowIsCompleteForItsFamily)
{
    std::set<std::string> texts;
    std::set<int> radioIds;
    for (const auto& m : rigModels()) {
        SCOPED_TRACE(m.text);
        // Compares addresses, not contents: rigModel(code) must hand back this very row, so a
        // row's code is its place in the table.
        EXPECT_EQ(&rigModel(m.code), &m) << "the code is the row";
        EXPECT_TRUE(texts.insert(m.text).second) << "texts are unique";
        EXPECT_EQ(rigModelFromText(m.text), m.code);
        EXPECT_TRUE(isOneOf(m.defaultBaud, {1200, 4800, 9600}));
        EXPECT_EQ(defaultBaud(m.code), m.defaultBaud);
        // Family None and the none code go together both ways: a None row with another code fails,
        // and so does the none code in a real family.
        EXPECT_EQ(m.family == RigFamily::None, m.code == kRigModelNone);
        // A 1200 baud default marks Icom rows exactly, so an Icom row at 4800 or a Yaesu row at
        // 1200 both fail.
        EXPECT_EQ(m.defaultBaud == 1200, m.family == RigFamily::Icom);

        const bool yaesu = m.family == RigFamily::Yaesu;
        EXPECT_EQ(m.yaesu != YaesuGroup::None, yaesu);
        // Only Yaesu groups that read replies carry a reply shape and a status length; SetOnly
        // groups and every other family must leave these columns, the read threshold and the CAT
        // switch at zero.
        if (yaesu && m.yaesu != YaesuGroup::SetOnly) {
            EXPECT_NE(m.reply, YaesuReply::None);
            EXPECT_GT(m.statusLength, 0);
            EXPECT_EQ(m.readThreshold, m.statusLength) << "the reader waits for a whole reply";
        } else {
            EXPECT_EQ(m.reply, YaesuReply::None);
            EXPECT_EQ(m.statusLength, 0);
            EXPECT_EQ(m.readThreshold, 0);
            EXPECT_FALSE(m.catSwitch);
        }

        const bool kenwood = m.family == RigFamily::Kenwood;
        // Kenwood-only columns must stay neutral in other families: no keyer of its own, the plain
        // "FR" VFO prefix, no narrow reverse CW and radio ID 0.
        if (!kenwood) {
            EXPECT_FALSE(m.ownKeyer);
            EXPECT_STREQ(m.vfoCommand, "FR");
            EXPECT_FALSE(m.reverseCwIsNarrow);
            EXPECT_EQ(m.radioId, 0);
        }
        // Radio ID 0 means "no ID"; any other ID must be unique across the table and lead back to
        // its row.
        if (m.radioId != 0) {
            EXPECT_TRUE(radioIds.insert(m.radioId).second) << "an ID names one model";
            EXPECT_EQ(rigModelOfRadioId(m.radioId), m.code);
        }

        const bool icom = m.family == RigFamily::Icom;
        if (icom) {
            // For Icom rows, an address of 0 goes exactly with civDirectOnly; every other family
            // keeps all five CI-V columns off.
            EXPECT_EQ(m.civAddress == 0, m.civDirectOnly) << "a radio of its own has its address";
        } else {
            EXPECT_FALSE(m.civAddress || m.civDirectOnly || m.civPolled || m.civTunes || m.civExchangesForB);
        }
    }
    // Both 0 (no ID) and an ID no row carries give -1 rather than a model code.
    EXPECT_EQ(rigModelOfRadioId(0), -1);
    EXPECT_EQ(rigModelOfRadioId(19), -1);
}

// Each quirk column decides what the family's protocol does for that model.
TEST(RigModelTable, TheProtocolsFollowTheQuirkColumns)
{
    // Each row gets a fresh protocol from makeRigProtocol and a fresh context, so VFO state
    // changed by one row's selectVfo cannot reach the next row.
    for (const auto& m : rigModels()) {
        SCOPED_TRACE(m.text);
        auto protocol = makeRigProtocol(m.code);
        RecordingContext context;
        switch (m.family) {
        case RigFamily::Kenwood:
            // The Kenwood VFO B command is the row's prefix followed by "1;", for example "FR1;".
            EXPECT_EQ(joined(protocol->selectVfo(true, context)), std::string(m.vfoCommand) + "1;");
            EXPECT_EQ(kenwood::modeOfDigit('7', m.code), m.reverseCwIsNarrow ? kRigCwN : kRigCwR);
            EXPECT_EQ(joined(protocol->keyerSpeed(30)), m.ownKeyer ? "KS030;" : "");
            // A Kenwood goodbye is sent only by models with a keyer of their own.
            EXPECT_EQ(joined(protocol->goodbye()).empty(), !m.ownKeyer);
            break;
        case RigFamily::Yaesu:
            EXPECT_EQ(joined(protocol->startup(context)).empty(), !m.catSwitch);
            EXPECT_EQ(joined(protocol->goodbye()).empty(), !m.catSwitch);
            EXPECT_EQ(joined(protocol->selectVfo(true, context)).empty(), !m.selectsVfo);
            if (m.yaesu == YaesuGroup::Status) {
                // The parameter byte at index 8 of a Status-group poll is the row's
                // flagsParameter.
                EXPECT_EQ(static_cast<unsigned char>(yaesu::pollBytes(m.code)[8]), m.flagsParameter);
            }
            EXPECT_EQ(joined(protocol->keyerSpeed(30)), "");
            break;
        case RigFamily::Icom:
            EXPECT_EQ(joined(protocol->startup(context)).empty(), m.civDirectOnly);
            EXPECT_EQ(joined(protocol->poll(true)).empty(), !m.civPolled);
            EXPECT_EQ(joined(protocol->tune(14'025'000, kRigCw, 'A')).empty(), !m.civTunes);
            // Starting from 'A' shows afterwards whether selecting B left 'A' in place (a VFO
            // exchange) or moved the state to 'B'.
            context.vfo = 'A';
            EXPECT_EQ(joined(protocol->selectVfo(true, context)).empty(), !m.selectsVfo);
            if (m.selectsVfo) {
                EXPECT_EQ(context.vfo, m.civExchangesForB ? 'A' : 'B');
            }
            EXPECT_EQ(joined(protocol->keyerSpeed(30)), "");
            break;
        case RigFamily::None:
        // Neither the None model nor rigctld ever sends a keyer speed.
        case RigFamily::Rigctld: EXPECT_EQ(joined(protocol->keyerSpeed(30)), ""); break;
        }
    }
}

// The band map's menu offers the table, row for row; the settings page's list
// is checked beside its view.
TEST(RigModelTable, TheBandMapMenuListsTheTable)
{
    const auto choices = BandMapWindow::modelChoices();
    // The menu has as many entries as the table and in the same order; the index printed on a
    // mismatch is the row.
    ASSERT_EQ(choices.size(), rigModels().size());
    for (std::size_t i = 0; i < choices.size(); ++i)
        EXPECT_EQ(choices[i], rigModels()[i].text) << i;
    // The settings page's list must equal the band map's menu entry for entry.
    EXPECT_EQ(RigService::modelChoices(), choices);
}

} // namespace
} // namespace hanto
