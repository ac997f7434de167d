// Byte-exact command builders and reply parsers of the three radio families and
// of rigctld, and the shared tables (bands, modes, models, display texts).
#include "rig/IcomProtocol.h"
#include "rig/KenwoodProtocol.h"
#include "rig/RigctldProtocol.h"
#include "rig/YaesuProtocol.h"

#include "RigTestSupport.h"

#include <gtest/gtest.h>

namespace hanto {
namespace {

using test::bytes;
using test::joined;
using test::Reading;
using test::RecordingContext;

// ---- shared tables -------------------------------------------------------------

TEST(RigTypes, BandEdgesDisplayTextsAndModeTranslations)
{
    // The result is empty below the lowest edge rather than band 0: 1899 kHz has no band while
    // 1900 kHz is band 0, which is why band 0 is compared with EXPECT_EQ.
    EXPECT_FALSE(bandOfKhz(1899.0));
    EXPECT_EQ(bandOfKhz(1900.0), 0);
    EXPECT_EQ(bandOfKhz(7012.34), 2);
    EXPECT_EQ(bandOfKhz(144250.0), 10);
    // Frequencies are in kHz, so 10,000,000 is 10 GHz, still band 15, while 20 GHz and 0 fall
    // outside every band.
    EXPECT_EQ(bandOfKhz(10'000'000.0), 15);
    EXPECT_FALSE(bandOfKhz(20'000'000.0));
    EXPECT_FALSE(bandOfKhz(0.0));

    // The display text is the dotted frequency, a space, then the mode name; 7,012,340 Hz splits
    // into 7 MHz, 012 kHz and 34 tens of Hz, giving "7.012.34".
    EXPECT_EQ(rigDisplayText(7'012'340, "CW"), "7.012.34 CW");
    EXPECT_EQ(dottedFrequency(14'025'000), "14.025.00");
    // Zero and negative frequencies collapse to the same "..0" text instead of showing a sign.
    EXPECT_EQ(dottedFrequency(0), "..0");
    EXPECT_EQ(dottedFrequency(-5), "..0");

    struct Case {
        int rig;
        int log;
    };
    // Every CW variant, narrow AM and tune fold into log mode 0, and so do the unknown codes 99
    // and -1, so any out-of-range rig mode is logged as mode 0.
    const Case cases[] = {{kRigCw, 0},   {kRigCwN, 0},  {kRigCwR, 0},  {kRigCwNR, 0}, {kRigAmN, 0},
                          {kRigTune, 0}, {kRigLsb, 1},  {kRigUsb, 1},  {kRigFm, 2},   {kRigFmW, 2},
                          {kRigFmN, 2},  {kRigAm, 3},   {kRigFsk, 4},  {kRigFskR, 4}, {kRigPkt, 5},
                          {kRigDig, 5},  {kRigOther, 5}, {99, 0},      {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(logModeOfRigMode(c.rig), c.log) << c.rig;
    // Log mode 1 has no fixed sideband: it becomes LSB at 7 MHz and USB at 14 MHz, so the
    // frequency decides.
    EXPECT_EQ(rigModeOfLogMode(1, 7'000'000), kRigLsb);
    EXPECT_EQ(rigModeOfLogMode(1, 14'000'000), kRigUsb);
    EXPECT_EQ(rigModeOfLogMode(4, 0), kRigFsk);
    EXPECT_EQ(rigModeOfLogMode(5, 0), kRigOther);
    // Names match exactly and case-sensitively: "CW(R)" is found but "cw" is unknown.
    EXPECT_EQ(rigModeFromName("CW(R)"), kRigCwR);
    EXPECT_EQ(rigModeFromName("cw"), kRigModeUnknown);
}

TEST(RigTypes, ModelsAndBaudRates)
{
    // Text lookup is case-sensitive, and an unknown text such as "ts-480" gives model 0, just as
    // the out-of-range code 99 gives row 0.
    EXPECT_EQ(rigModelFromText("FT-1000MP"), 2);
    EXPECT_EQ(rigModelFromText("IC-910"), 20);
    EXPECT_EQ(rigModelFromText("ts-480"), 0);
    EXPECT_EQ(rigModelFromText("rigctld"), kRigModelRigctld);
    EXPECT_EQ(rigModel(99).code, 0);
    EXPECT_EQ(defaultBaud(2), 4800);
    EXPECT_EQ(defaultBaud(20), 1200);
    // A rate outside the accepted set, such as 19200, becomes 4800, while 9600 is kept.
    EXPECT_EQ(normaliseBaud(19200), 4800);
    EXPECT_EQ(normaliseBaud(9600), 9600);
    // Every code from 0 up to kRigModelCount - 1 finds its own row.
    for (int code = 0; code < kRigModelCount; ++code)
        EXPECT_EQ(rigModel(code).code, code);
    // Both compact radios that used to take half replies now wait for seven bytes.
    EXPECT_EQ(rigModel(7).readThreshold, 7);
    EXPECT_EQ(rigModel(8).readThreshold, 7);
}

// ---- Kenwood ---------------------------------------------------------------------

std::string ifAnswer(std::string_view freq, char mode, char vfo)
{
    // Builds a Kenwood IF answer: "IF", eleven frequency digits, sixteen filler zeros, the mode
    // digit, the VFO digit and "00000 ;", 2 + 11 + 16 + 1 + 1 + 7 = 38 bytes, the length asserted
    // below.
    return "IF" + std::string(freq) + std::string(16, '0') + mode + vfo + "00000 ;";
}

TEST(Kenwood, IfAnswersGiveFrequencyModeAndVfo)
{
    const std::string a = ifAnswer("00007012340", '3', '0');
    ASSERT_EQ(a.size(), 38u);
    struct Case {
        int model;
        char mode;
        char vfo;
        Reading expected;
        char state;
    };
    // VFO digits 0 to 3 give indexes 0 to 3 and states A, B, M and C; mode '7' is CwR on model 12
    // but CwN on model 15, following reverseCwIsNarrow.
    const Case cases[] = {
        {10, '3', '0', {7'012'340, kRigCw, 0}, 'A'},
        {12, '7', '1', {7'012'340, kRigCwR, 1}, 'B'},
        {15, '7', '0', {7'012'340, kRigCwN, 0}, 'A'},
        {10, '2', '2', {7'012'340, kRigUsb, 2}, 'M'},
        {10, '0', '3', {7'012'340, kRigOther, 3}, 'C'},
        {10, '1', '9', {7'012'340, kRigLsb, 0}, 'x'},   // unknown VFO digit keeps the state
    };
    for (const auto& c : cases) {
        kenwood::Protocol p(c.model);
        RecordingContext ctx;
        // Starting from 'x' lets each case show whether the answer changed the VFO state or left
        // it alone.
        ctx.vfo = 'x';
        p.received(ifAnswer("00007012340", c.mode, c.vfo), ctx);
        ASSERT_EQ(ctx.readings.size(), 1u) << c.mode << c.vfo;
        EXPECT_EQ(ctx.readings[0], c.expected);
        EXPECT_EQ(ctx.vfo, c.state);
    }
}

TEST(Kenwood, CollectsAnswersAcrossReadsAndDropsWrongLengths)
{
    kenwood::Protocol p(10);
    RecordingContext ctx;
    const std::string a = ifAnswer("00014025000", '2', '0');
    // One read holding two answers gives two readings; the FB answer is recorded as VFO index 1.
    p.received(a + "FB00007012340;", ctx);
    ASSERT_EQ(ctx.readings.size(), 2u);
    EXPECT_EQ(ctx.readings[0], (Reading{14'025'000, kRigUsb, 0}));
    EXPECT_EQ(ctx.readings[1].hz, 7'012'340);
    EXPECT_EQ(ctx.readings[1].index, 1);

    // Split after 20 bytes, the answer gives nothing until the remaining bytes arrive, so a
    // partial answer is kept across received() calls.
    p.received(a.substr(0, 20), ctx);
    EXPECT_EQ(ctx.readings.size(), 2u);
    p.received(a.substr(20), ctx);
    EXPECT_EQ(ctx.readings.size(), 3u);

    // Each piece here is dropped without a reading: an IF that is too short, an FA with three
    // digits, an FA with a non-digit, and the single-letter answers.
    p.received("IF0000701234;FA123;FA0000701234X;?;O;", ctx);   // wrong lengths and non-digits
    EXPECT_EQ(ctx.readings.size(), 3u);
    // Each "E;" asks the context for one resend, so two give a count of 2.
    p.received("E;E;", ctx);
    EXPECT_EQ(ctx.resends, 2);
    // An ID answer switches the context to the model carrying that radio ID, here the TS-480.
    p.received("ID020;", ctx);
    EXPECT_EQ(ctx.switchedTo, kRigModelTs480);
    // The context log keeps each complete answer followed by a newline.
    EXPECT_NE(ctx.log.find("FB00007012340;\n"), std::string::npos);
}

TEST(Kenwood, EndlessNoiseStaysBoundedAndGoodAnswersFollow)
{
    kenwood::Protocol p(10);
    RecordingContext ctx;
    // Half a million bytes without a ';'; the leading ';' of the next read closes the noise, so
    // the IF answer after it is read on its own.
    for (int i = 0; i < 1000; ++i)
        p.received(std::string(500, 'Z'), ctx);
    p.received(";" + ifAnswer("00021000000", '3', '0'), ctx);
    ASSERT_EQ(ctx.readings.size(), 1u);
    EXPECT_EQ(ctx.readings[0].hz, 21'000'000);
}

TEST(Kenwood, CommandTexts)
{
    kenwood::Protocol p(10);
    // Tuning VFO A or B sends FA or FB with eleven digits and then MD with the mode digit; memory
    // 'M' gets only the mode, and a frequency of 0 sends a bare "FA;".
    EXPECT_EQ(joined(p.tune(7'012'340, kRigUsb, 'A')), "FA00007012340;MD2;");
    EXPECT_EQ(joined(p.tune(7'012'340, kRigLsb, 'B')), "FB00007012340;MD1;");
    EXPECT_EQ(joined(p.tune(7'012'340, kRigCw, 'M')), "MD3;");
    EXPECT_EQ(joined(p.tune(0, kRigCw, 'A')), "FA;MD3;");
    // A mode with no Kenwood digit, packet or unknown, leaves only a lone ";".
    EXPECT_EQ(joined(p.setMode(kRigPkt, 'A')), ";");
    EXPECT_EQ(joined(p.setMode(kRigCwN, 'A')), "MD7;");
    EXPECT_EQ(joined(p.setMode(kRigModeUnknown, 'A')), ";");
    EXPECT_EQ(joined(p.ptt(true)), "TX;");
    EXPECT_EQ(joined(p.ptt(false)), "RX;");
    // 1e12 Hz needs more than eleven digits, so no frequency command is built at all.
    EXPECT_EQ(kenwood::frequencyCommand(1e12, 'A'), "");
    RecordingContext ctx;
    // selectVfo also moves the context state: FR1 leaves 'B', and the model 15 protocol uses FN,
    // with false choosing 'A'.
    EXPECT_EQ(joined(p.selectVfo(true, ctx)), "FR1;");
    EXPECT_EQ(ctx.vfo, 'B');
    kenwood::Protocol ts790(15);
    EXPECT_EQ(joined(ts790.selectVfo(false, ctx)), "FN0;");
    EXPECT_EQ(ctx.vfo, 'A');
}

TEST(Kenwood, BuiltInKeyerPiecesAndSpeed)
{
    kenwood::Protocol ts480(17);
    // Thirty characters become two KY commands of 24 text characters each: 24 E's, then the last 6
    // padded with 18 spaces.
    auto pieces = ts480.keyerText(std::string(30, 'E'));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].bytes, "KY " + std::string(24, 'E') + ";");
    EXPECT_EQ(pieces[1].bytes, "KY " + std::string(6, 'E') + std::string(18, ' ') + ";");
    // Empty text still sends one all-space KY, the same bytes as goodbye, while a lone space sends
    // nothing.
    EXPECT_EQ(joined(ts480.keyerText("")), "KY " + std::string(24, ' ') + ";");
    EXPECT_TRUE(ts480.keyerText(" ").empty());
    // "TU" fills the 24-character field as " TU" followed by 21 spaces, so a short text starts
    // after a space.
    EXPECT_EQ(joined(ts480.keyerText("TU")), "KY  TU" + std::string(21, ' ') + ";");
    EXPECT_EQ(joined(ts480.keyerSpeed(25)), "KS025;");
    EXPECT_EQ(joined(ts480.goodbye()), "KY " + std::string(24, ' ') + ";");
    kenwood::Protocol ts850(12);
    // Model 12 has no keyer of its own: keyer text turns into a lone ";" and no speed command is
    // built.
    EXPECT_EQ(joined(ts850.keyerText("CQ")), ";");
    EXPECT_TRUE(ts850.keyerSpeed(25).empty());
}

// ---- Yaesu -----------------------------------------------------------------------

std::string statusReply(std::size_t length)
{
    // An all-zero reply of the given length; each test sets only the bytes its case depends on.
    return std::string(length, '\0');
}

TEST(Yaesu, StatusRepliesOfTheFt1000Family)
{
    {
        // A 38-byte FT-1000MP reply yields one reading per VFO, with indexes 0 and 1; the second
        // record, left at zero, still gives a reading.
        yaesu::Protocol p(2);   // FT-1000MP
        RecordingContext ctx;
        std::string r = statusReply(38);
        r[1] = 0x00, r[2] = '\xAF', r[3] = 0, r[4] = 0;
        r[7] = 2;
        r[23] = 1;
        p.received(r, ctx);
        ASSERT_EQ(ctx.readings.size(), 2u);
        EXPECT_EQ(ctx.readings[0], (Reading{7'168'000, kRigCw, 0}));
        EXPECT_EQ(ctx.readings[1], (Reading{0, kRigUsb, 1}));
    }
    struct Case {
        int b32;
        int b33;
        char state;
    };
    // Bytes 32 and 33 alone decide the VFO state across the three cases: B, M and A.
    for (const Case c : {Case{0x01, 0x20, 'B'}, Case{0x01, 0x60, 'M'}, Case{0x00, 0x20, 'A'}}) {
        yaesu::Protocol p(1);   // FT-1000
        RecordingContext ctx;
        std::string r = statusReply(37);
        r[32] = static_cast<char>(c.b32);
        r[33] = static_cast<char>(c.b33);
        r[1] = 0x00, r[2] = 0x38, r[3] = 0x4A;   // 14,410 x 10 Hz... 0x00384A = 14410
        r[7] = 9;                                  // unknown mode keeps the stored one
        // FM is stored for VFO 0 beforehand, so the reading shows that the unknown mode byte falls
        // back to the stored mode.
        ctx.stored[0] = kRigFm;
        p.received(r, ctx);
        EXPECT_EQ(ctx.vfo, c.state);
        EXPECT_EQ(ctx.readings.at(0), (Reading{144'100, kRigFm, 0}));
    }
    yaesu::Protocol p(1);
    RecordingContext ctx;
    // The FT-1000 reply is 37 bytes; both 36 and 38 are rejected whole, with no reading from the
    // part that fits.
    p.received(statusReply(36), ctx);
    p.received(statusReply(38), ctx);
    EXPECT_TRUE(ctx.readings.empty()) << "wrong lengths are dropped whole";
}

TEST(Yaesu, Ft920Reply)
{
    // A 36-byte FT-920 reply carries two records, the second for VFO index 1, and bytes 28 and 29
    // select VFO B.
    yaesu::Protocol p(3);
    RecordingContext ctx;
    std::string r = statusReply(36);
    r[1] = 0x00, r[2] = 0x6B, r[3] = '\x00', r[4] = '\xF4';   // 0x006B00F4 = 7,012,596
    r[7] = 0x40;
    r[15] = 0x00, r[16] = '\xD9', r[17] = 0x8C, r[18] = '\xA8';   // 14,257,320
    r[21] = '\xC1';
    r[28] = 1, r[29] = 0x20;
    p.received(r, ctx);
    EXPECT_EQ(ctx.vfo, 'B');
    ASSERT_EQ(ctx.readings.size(), 2u);
    EXPECT_EQ(ctx.readings[0], (Reading{7'012'596, kRigUsb, 0}));
    EXPECT_EQ(ctx.readings[1], (Reading{14'257'320, kRigCwN, 1}));
}

TEST(Yaesu, Ft100BlocksAcrossReads)
{
    // FT-100 replies are 40-byte blocks, and each block yields two readings, so two blocks in one
    // read give four.
    yaesu::Protocol p(6);
    RecordingContext ctx;
    std::string block = statusReply(40);
    block[1] = 0x00, block[2] = 0x55, block[3] = 0x73, block[4] = 0x00;   // 5,600,000 x 1.25
    block[5] = 1;
    p.received(block + block, ctx);
    ASSERT_EQ(ctx.readings.size(), 4u);
    EXPECT_EQ(ctx.readings[0], (Reading{7'000'000, kRigUsb, 0}));
    ctx.readings.clear();
    // One block plus 10 bytes gives only that block's two readings; the 10 bytes wait for the
    // rest.
    p.received(block + block.substr(0, 10), ctx);
    EXPECT_EQ(ctx.readings.size(), 2u);
    p.received(block.substr(10) + block.substr(0, 10), ctx);   // 40 bytes: completes the waiting block
    EXPECT_EQ(ctx.readings.size(), 4u);
    p.received(block.substr(0, 39), ctx);   // a short read is dropped
    EXPECT_EQ(ctx.readings.size(), 4u);
    block[17] = 0x04;
    // reset() throws away whatever is buffered, so the final block starts on a block boundary.
    p.reset();
    p.received(block, ctx);
    EXPECT_EQ(ctx.vfo, 'B');
    EXPECT_EQ(ctx.readings.back().index, 0) << "the second record belongs to the other VFO";
}

TEST(Yaesu, CompactReplies)
{
    yaesu::Protocol p(7);
    RecordingContext ctx;
    // A compact reply is 7 bytes and yields two readings, the second for index 1 with mode
    // kRigOther.
    p.received(bytes({0x01, 0x42, 0x50, 0x00, 0x01, 0x00, 0x00}), ctx);
    ASSERT_EQ(ctx.readings.size(), 2u);
    EXPECT_EQ(ctx.readings[0], (Reading{14'250'000, kRigUsb, 0}));
    EXPECT_EQ(ctx.readings[1], (Reading{0, kRigOther, 1}));
    // Six bytes are one short, and a nibble above 9 is not BCD; neither reply adds a reading or
    // moves the VFO state from 'A'.
    p.received(bytes({0x01, 0x42, 0x50, 0x00, 0x01, 0x00}), ctx);
    p.received(bytes({0x01, 0x4F, 0x50, 0x00, 0x01, 0x00, 0x00}), ctx);   // not BCD
    EXPECT_EQ(ctx.readings.size(), 2u);
    EXPECT_EQ(ctx.vfo, 'A');
}

TEST(Yaesu, CommandBlocks)
{
    using Y = YaesuGroup;
    struct Case {
        const char* what;
        std::string got;
        std::string expected;
    };
    // Each case pairs the bytes a builder produced with the exact expected block; the 'what' label
    // names a failing case.
    const Case cases[] = {
        {"FT-920 tune USB", joined(yaesu::Protocol(3).tune(7'012'340, kRigUsb, 'A')),
         bytes({0x34, 0x12, 0x70, 0x00, 0x0A, 0xFF, 0xFF, 0xFF, 0x01, 0x0C})},
        {"FT-1000 tune on B", joined(yaesu::Protocol(1).tune(14'250'000, kRigCw, 'B')),
         bytes({0x00, 0x50, 0x42, 0x01, 0x8A, 0xFF, 0xFF, 0xFF, 0x82, 0x0C})},
        {"FT-817 tune CW", joined(yaesu::Protocol(7).tune(14'250'000, kRigCw, 'A')),
         bytes({0x01, 0x42, 0x50, 0x00, 0x01, 0x02, 0xFF, 0xFF, 0xFF, 0x07})},
        {"FT-817 FSK", joined(yaesu::Protocol(7).setMode(kRigFsk, 'A')), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
        {"FT-100 mode", joined(yaesu::Protocol(6).setMode(kRigCwR, 'A')), bytes({0xFF, 0xFF, 0xFF, 0x03, 0x0C})},
        {"FT-100 tune", joined(yaesu::Protocol(6).tune(7'000'000, kRigCw, 'A')), ""},
        {"FT-655 mode", joined(yaesu::Protocol(5).setMode(kRigCw, 'A')), ""},
        {"FT-1000 unlisted mode", joined(yaesu::Protocol(1).setMode(kRigPkt, 'B')),
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0C})},
        {"out of range", yaesu::bytesOf(yaesu::frequencyBlock(Y::Compact, 99'000, 'A')),
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
        {"highest eight digits", yaesu::bytesOf(yaesu::frequencyBlock(Y::Compact, 999'999'990.0, 'A')),
         bytes({0x99, 0x99, 0x99, 0x99, 0x01})},
        // Eight digits of 10 Hz end below 1 GHz; a 1.2 GHz request would have
        // tuned the radio to 200 MHz.
        {"beyond eight digits", yaesu::bytesOf(yaesu::frequencyBlock(Y::Status, 1'295'000'000.0, 'A')),
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0A})},
        {"FT-1000 poll", yaesu::pollBytes(1), bytes({0xFF, 0xFF, 0xFF, 0x03, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFA})},
        {"FT-1000MP poll", yaesu::pollBytes(2), bytes({0xFF, 0xFF, 0xFF, 0x03, 0x10, 0xFF, 0xFF, 0xFF, 0x01, 0xFA})},
        {"FT-100 poll", yaesu::pollBytes(6), bytes({0xFF, 0xFF, 0xFF, 0x03, 0x10, 0xFF, 0xFF, 0xFF, 0x01, 0xFA})},
        {"FT-857 poll", yaesu::pollBytes(8),
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xE7})},
        {"FT-655 poll", yaesu::pollBytes(5), ""},
        {"status PTT on", joined(yaesu::Protocol(2).ptt(true)), bytes({0xFF, 0xFF, 0xFF, 0x01, 0x0F})},
        {"FT-100 PTT off", joined(yaesu::Protocol(6).ptt(false)), bytes({0x00, 0xFF, 0xFF, 0xFF, 0x0F})},
        {"FT-655 PTT on", joined(yaesu::Protocol(5).ptt(true)), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08})},
        {"FT-897 PTT off", joined(yaesu::Protocol(9).ptt(false)), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x88})},
        {"FT-847 goodbye", joined(yaesu::Protocol(4).goodbye()),
         bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0x80})},
    };
    // Models without a command for an operation build nothing (FT-100 tune, FT-655 mode, FT-655
    // poll); a mode or frequency the block cannot carry keeps the opcode and fills the parameters
    // with 0xFF.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    RecordingContext ctx;
    // The FT-1000MP and FT-857 send a VFO block, but model 4 sends nothing and leaves the context
    // state as the previous call set it.
    EXPECT_EQ(joined(yaesu::Protocol(2).selectVfo(true, ctx)), bytes({0xFF, 0xFF, 0xFF, 0x01, 0x05}));
    EXPECT_EQ(joined(yaesu::Protocol(8).selectVfo(false, ctx)), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x81}));
    EXPECT_TRUE(yaesu::Protocol(4).selectVfo(true, ctx).empty());
    EXPECT_EQ(ctx.vfo, 'A') << "the next status reply tells the VFO";
    // Model 4's startup is a single five-byte block.
    EXPECT_EQ(joined(yaesu::Protocol(4).startup(ctx)), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
}

// ---- ICOM -----------------------------------------------------------------------

TEST(Icom, FramesFromTheRadio)
{
    icom::Protocol p(20);
    RecordingContext ctx;
    // The five data bytes after command 0x03 are BCD with the lowest pair first: 00 00 25 44 01
    // read backwards is 01 44 25 00 00, giving 144,250,000 Hz.
    p.received(bytes({0xFE, 0xFE, 0xE0, 0x60, 0x03, 0x00, 0x00, 0x25, 0x44, 0x01, 0xFD}), ctx);
    ASSERT_EQ(ctx.readings.size(), 1u);
    EXPECT_EQ(ctx.readings[0].hz, 144'250'000);
    p.received(bytes({0xFE, 0xFE, 0xE0, 0x60, 0x04, 0x03, 0x02, 0xFD}), ctx);
    EXPECT_EQ(ctx.readings.back().mode, kRigCwN);
    p.received(bytes({0xFE, 0xFE, 0xE0, 0x60, 0x04, 0x02, 0x01, 0xFD}), ctx);
    // An AM mode frame is taken without changing the reading's mode, which stays CwN.
    EXPECT_EQ(ctx.readings.back().mode, kRigCwN) << "AM keeps the current mode";
    // An echoed poll: nothing new, the current values again.
    p.received(bytes({0xFE, 0xFE, 0x60, 0xE0, 0x03, 0xFD}), ctx);
    EXPECT_EQ(ctx.readings.back(), (Reading{144'250'000, kRigCwN, 0}));
    ctx.vfo = 'B';
    // Leading bytes before the FE FE preamble are skipped, and with the context at 'B' the reading
    // goes to VFO index 1.
    p.received(bytes({0xFC, 0xFC, 0xFE, 0xFE, 0xE0, 0x60, 0x00, 0x00, 0x00, 0x10, 0x32, 0x04, 0xFD}), ctx);
    EXPECT_EQ(ctx.readings.back(), (Reading{432'100'000, kRigCwN, 1}));
    // The log writes each frame as uppercase hex ending in CR LF.
    EXPECT_NE(ctx.log.find("FEFEE060000000103204FD\r\n"), std::string::npos) << ctx.log;
}

TEST(Icom, FramesSplitJoinedAndNoise)
{
    icom::Protocol p(20);
    RecordingContext ctx;
    const std::string f1 = bytes({0xFE, 0xFE, 0xE0, 0x60, 0x03, 0x00, 0x00, 0x25, 0x44, 0x01, 0xFD});
    const std::string f2 = bytes({0xFE, 0xFE, 0xE0, 0x60, 0x04, 0x01, 0x01, 0xFD});
    p.received(f1 + f2, ctx);
    ASSERT_EQ(ctx.readings.size(), 2u);
    EXPECT_EQ(ctx.readings[1].mode, kRigUsb);
    // A frame split after 6 bytes gives nothing until its end byte arrives in the next read.
    p.received(f1.substr(0, 6), ctx);
    EXPECT_EQ(ctx.readings.size(), 2u);
    p.received(f1.substr(6), ctx);
    EXPECT_EQ(ctx.readings.size(), 3u);
    for (int i = 0; i < 100; ++i)
        p.received(std::string(200, '\x11'), ctx);   // never an end byte
    p.received(bytes({0xFD}) + f1, ctx);
    EXPECT_EQ(ctx.readings.size(), 4u);
    // A 0xFC reply is reported as one "Error", and the extra FD bytes after it add nothing.
    p.received(bytes({0xFE, 0xFE, 0xE0, 0x60, 0xFC, 0xFD, 0xFD, 0xFD}), ctx);
    EXPECT_EQ(ctx.errors, std::vector<std::string>{"Error"});
    p.received(bytes({0xFE, 0xFE, 0xE0, 0x60, 0x03, 0x00, 0x00, 0xAA, 0x44, 0x01, 0xFD}), ctx);
    EXPECT_EQ(ctx.readings.back().hz, 144'250'000) << "a frequency that is not BCD changes nothing";
}

TEST(Icom, CommandFrames)
{
    // Frequency text is "I05" followed by the ten BCD digits, lowest pair first, matching what the
    // radio sends.
    EXPECT_EQ(icom::frequencyText(144'250'000), "I050000254401");
    EXPECT_EQ(icom::frequencyText(432'100'000), "I050000103204");
    EXPECT_EQ(icom::modeText(kRigUsb), "I0601");
    EXPECT_EQ(icom::modeText(kRigAm), "I06FF");
    // frame() wraps the hex in FE FE, the radio address, E0 and a closing FD; hex of odd length or
    // with a non-hex digit gives no frame.
    EXPECT_EQ(icom::frame(0x60, "0700"), bytes({0xFE, 0xFE, 0x60, 0xE0, 0x07, 0x00, 0xFD}));
    EXPECT_FALSE(icom::frame(0x60, "070"));
    EXPECT_FALSE(icom::frame(0x60, "0G"));

    icom::Protocol ic910(20);
    // Tuning sends the mode frame before the frequency frame.
    EXPECT_EQ(joined(ic910.tune(432'100'000, kRigUsb, 'A')),
              bytes({0xFE, 0xFE, 0x60, 0xE0, 0x06, 0x01, 0xFD, 0xFE, 0xFE, 0x60, 0xE0, 0x05, 0x00, 0x00, 0x10, 0x32,
                     0x04, 0xFD}));
    auto poll = ic910.poll(true);
    EXPECT_EQ(joined(poll), bytes({0xFE, 0xFE, 0x60, 0xE0, 0x03, 0xFD}));
    EXPECT_EQ(joined(ic910.poll(false)), bytes({0xFE, 0xFE, 0x60, 0xE0, 0x04, 0xFD}));
    RecordingContext ctx;
    auto vfoB = ic910.selectVfo(true, ctx);
    // VFO B on the IC-910 is three pieces, each of the first two followed by a 100 ms pause.
    ASSERT_EQ(vfoB.size(), 3u);
    EXPECT_EQ(vfoB[0].bytes, bytes({0xFE, 0xFE, 0x60, 0xE0, 0x07, 0x01, 0xFD}));
    EXPECT_EQ(vfoB[0].pauseAfterMs, 100);
    EXPECT_EQ(vfoB[1].pauseAfterMs, 100);
    EXPECT_EQ(ctx.vfo, 'B');
    icom::Protocol ic780(19);
    // Model 19 uses address 0x26 and data 07 B0, and leaves the state at 'A', as a VFO exchange
    // does.
    EXPECT_EQ(joined(ic780.selectVfo(true, ctx)), bytes({0xFE, 0xFE, 0x26, 0xE0, 0x07, 0xB0, 0xFD}));
    EXPECT_EQ(ctx.vfo, 'A');
    // Model 19 builds no tune, mode or poll frames, while its startup sends two pieces; model 18
    // sends no startup at all.
    EXPECT_TRUE(ic780.tune(7'000'000, kRigCw, 'A').empty());
    EXPECT_TRUE(ic780.setMode(kRigCw, 'A').empty());
    EXPECT_TRUE(ic780.poll(true).empty());
    auto start = ic780.startup(ctx);
    ASSERT_EQ(start.size(), 2u);
    EXPECT_EQ(start[0].pauseAfterMs, 100);
    EXPECT_TRUE(icom::Protocol(18).startup(ctx).empty());
}

// ---- rigctld ---------------------------------------------------------------------

TEST(Rigctld, ExtendedAnswersGiveOneReadingPerPoll)
{
    rigctld::Protocol p;
    RecordingContext ctx;
    // Answers to get_freq, get_mode and get_vfo give no reading while the get_vfo block is still
    // open, even though frequency and mode have already arrived.
    p.received("get_freq:\nFrequency: 7012340\nRPRT 0\nget_mode:\nMode: CW\nPassband: 500\nRPRT 0\nget_vfo:\n", ctx);
    EXPECT_TRUE(ctx.readings.empty());
    // "Sub" is VFO index 1 and state 'B', and its RPRT completes the one reading for this poll.
    p.received("VFO: Sub\nRPRT 0\n", ctx);
    ASSERT_EQ(ctx.readings.size(), 1u);
    EXPECT_EQ(ctx.readings[0], (Reading{7'012'340, kRigCw, 1}));
    EXPECT_EQ(ctx.vfo, 'B');
    // Failed answers (RPRT -11) keep the earlier frequency and VFO, while PKTUSB maps to kRigDig.
    p.received("get_freq:\nRPRT -11\nget_mode:\nMode: PKTUSB\nPassband: 0\nRPRT 0\nget_vfo:\nRPRT -11\n", ctx);
    EXPECT_EQ(ctx.readings.back(), (Reading{7'012'340, kRigDig, 1}));
    // An unparsable frequency followed by 10,000 bytes with no newline yields no further reading.
    p.received("Frequency: nonsense\n" + std::string(10000, 'x'), ctx);
    EXPECT_EQ(ctx.readings.size(), 2u);
    // Tuning sends +F and then +M with passband 0; kRigTune has no mode name, so only +F goes out.
    EXPECT_EQ(joined(p.tune(14'025'000, kRigUsb, 'A')), "+F 14025000\n+M USB 0\n");
    EXPECT_EQ(joined(p.tune(14'025'000, kRigTune, 'A')), "+F 14025000\n");
    EXPECT_EQ(joined(p.ptt(true)), "+T 1\n");
    EXPECT_EQ(joined(p.selectVfo(true, ctx)), "+V VFOB\n");
}

} // namespace
} // namespace hanto
