/*
 * Runs detectLogFormat on a byte string and file name, checking the format number it returns and
 * the messages it sends to a FakeHost. The case table covers binary headers, text exports, comma
 * lines, Cabrillo, ADIF and unknown input. The two later tests pin when a binary header is
 * accepted, judged by its callsign, zone and contest-name bytes. A fresh host per case keeps each
 * message count to that case.
 */
#include "log/BinaryLog.h"
#include "log/LogFormatDetect.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

using namespace hanto;
using hanto::test::FakeHost;

namespace {

// A whole encoded header with the given callsign and contest name "TEST", returned as a byte
// string the detector can read.
std::string headerBytes(const std::string& callsign)
{
    LogHeader h;
    h.stationCallsign = callsign;
    h.contestName = "TEST";
    Record r = encodeHeader(h);
    return std::string(reinterpret_cast<const char*>(r.data()), r.size());
}

// The field "a" followed by n commas and CRLF, one line of n + 1 fields.
std::string commas(int n) { return "a" + std::string(static_cast<std::size_t>(n), ',') + "\r\n"; }

} // namespace

TEST(LogFormatDetect, Table)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string file;
        int expect;
        const char* message;
    };
    // 0 is the refusal code, sometimes with no message, as for a file of comments only. Nine
    // commas are refused while ten are read. Leading ';' lines are skipped before START-OF-LOG,
    // and only Cabrillo 2.0 and 3.0 are taken. ADIF tags win over a .ZLO name, and an unrecognised
    // file named .ZLO in any letter case is read as binary with a warning.
    const Case cases[] = {
        {"too short", "abc", "x.zlo", 0, "ﾌｧｲﾙが短すぎます。"},
        {"binary header", headerBytes("JA1ZLO"), "x.hnt", 1, nullptr},
        {"binary header + record", headerBytes("JA1ZLO") + std::string(256, '\0'), "x", 1, nullptr},
        {"windows text", "zLog for Windows Text\r\nDate\r\n", "x.all", 2, nullptr},
        {"dos text", "mon day time  callsign\r\n", "x.txt", 3, nullptr},
        {"nine commas", commas(9), "x.csv", 0, "ﾌｧｲﾙの形式が不明です。"},
        {"ten commas", commas(10), "x.csv", 7, nullptr},
        {"cabrillo", "START-OF-LOG: 2.0\r\nQSO: 7000\r\n", "x.cbr", 5, nullptr},
        {"cabrillo after comments", ";c1\n;c2\nSTART-OF-LOG: 2.0\n", "x.log", 5, nullptr},
        {"comments to the end", ";c1\n;c2\n", "x.log", 0, nullptr},
        {"cabrillo 3.0", "START-OF-LOG: 3.0\n", "x.log", 5, nullptr},
        {"cabrillo 3.0 after comments", ";c\nSTART-OF-LOG: 3.0\r\n", "x.log", 5, nullptr},
        {"cabrillo 4.0", "START-OF-LOG: 4.0\n", "x.log", 0, "ﾌｧｲﾙの形式が不明です。"},
        {"adif", "<CALL:6>JA1ABC<EOR>", "x.dat", 11, nullptr},
        {"adif header", "ADIF export\n<EOH>\n<CALL:1>A", "x.ZLO", 11, nullptr},
        {"unknown but .ZLO", "hello world\n", "x.ZlO", 1, "一応zLogバイナリファイルとして読み込みます。"},
        {"unknown", "hello world\n", "x.dat", 0, "ﾌｧｲﾙの形式が不明です。"},
        {"random bytes", std::string("\x01\x02\x03\x04\x05", 5), "x.bin", 0, "ﾌｧｲﾙの形式が不明です。"},
    };
    for (const auto& c : cases) {
        FakeHost host;
        EXPECT_EQ(detectLogFormat(c.bytes, c.file, host), c.expect) << c.name;
        if (c.message) {
            ASSERT_EQ(host.messages.size(), 1u) << c.name;
            EXPECT_EQ(host.messages[0].text, c.message) << c.name;
        } else {
            EXPECT_TRUE(host.messages.empty()) << c.name;
        }
    }
}

TEST(LogFormatDetect, OwnHeaderWithEmptyCallsignIsAccepted)
{
    // This program writes such headers when no station callsign is set; it must
    // read them back under any extension.
    FakeHost host;
    // An empty-callsign header followed by one 256-byte all-zero record.
    std::string own = headerBytes("") + std::string(256, '\0');
    EXPECT_EQ(detectLogFormat(own, "log.hnt", host), 1);
    EXPECT_TRUE(host.messages.empty());

    // Not any file with a zero at byte 8: a torn record count, junk behind the
    // empty callsign or an impossible contest-name length still fail.
    std::string torn = own + "x";
    // The extra byte leaves a length that is not a whole number of records.
    EXPECT_EQ(detectLogFormat(torn, "log.hnt", host), 0);
    std::string junk = own;
    // Byte 12 lies inside the callsign field, which must hold only zeros after a zero length.
    junk[12] = 'Q';
    EXPECT_EQ(detectLogFormat(junk, "log.hnt", host), 0);
    std::string longName = own;
    longName[175] = static_cast<char>(200);
    EXPECT_EQ(detectLogFormat(longName, "log.hnt", host), 0);
    std::string zeros(512, '\0');
    // All zeros, the same length as own, are refused, so a zero callsign length alone does not
    // make a header.
    EXPECT_EQ(detectLogFormat(zeros, "zeros.bin", host), 0);
}

TEST(LogFormatDetect, HeaderCallsignRules)
{
    FakeHost host;
    std::string h = headerBytes("JA1ZLO");
    h[8] = 13;   // longer than the field
    EXPECT_EQ(detectLogFormat(h, "x.dat", host), 0);
    h = headerBytes("JA1ZLO");
    h[83] = 1;   // zone bytes disagree
    EXPECT_EQ(detectLogFormat(h, "x.dat", host), 0);
    h = headerBytes("JA1ZLO");
    // The zone bytes 83 and 84 pass when equal, whatever value they share, here 0xFF.
    h[83] = h[84] = '\xFF';
    EXPECT_EQ(detectLogFormat(h, "x.dat", host), 1);
}
