/*
 * Pins the record layout used by encodeQso, decodeQso, encodeHeader and decodeHeader. It checks
 * exact byte offsets, how narrow fields and overlong text are cut, how damaged input is read, and
 * that times survive a save and reload unchanged. Each round trip views the encoder's Record as a
 * 256-byte string_view for the decoder, so it goes through the same bytes a file would hold.
 */
#include "log/BinaryLog.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace hanto;

namespace {

// Reads the 8 bytes at offset at as a double in host byte order; memcpy avoids an unaligned or
// type-punned read from the byte array.
double doubleAt(const Record& r, std::size_t at)
{
    double d;
    std::memcpy(&d, &r[at], 8);
    return d;
}

// One fully filled QSO so every field has a known non-default value. The argument order is time,
// callsign, sent RST and number, received RST and number, multi 1 and its flag, multi 2 and its
// flag, band, mode, power, points, TX number, operator, memo.
CQso sampleQso()
{
    return CQso(1131053400, "JA1ABC/1", 599, "10H", 579, "1005M", "1005", 1, "AB", 0, 2, 0, 3,
                1, 7, text::toCp932("山田"), text::toCp932("メモ"));
}

} // namespace

TEST(BinaryLayout, QsoRecordByteForByte)
{
    Record r = encodeQso(sampleQso());
    // Time is stored as days: 1131053400 s / 86400 = 13090.8958 days, plus the 25569.0 that time 0
    // gives below, is 38659.8958.
    EXPECT_NEAR(doubleAt(r, 0), 38659.8958333333, 1e-9);
    // callsign: length byte then the bytes, zeros behind.
    EXPECT_EQ(r[8], 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[9]), 8), "JA1ABC/1");
    EXPECT_EQ(r[17], 0);
    EXPECT_EQ(r[21], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[22]), 3), "10H");
    // Each text field is a length byte followed by its bytes. The sent number's length at 21
    // leaves 30 bytes before the received number's length at 52 (5 for "1005M"), and the
    // callsign's length at 8 leaves 12 bytes before 21.
    EXPECT_EQ(r[52], 5);
    EXPECT_EQ(r[83], 0);
    // RSTs are 16-bit little-endian: 599 is 0x257, written as 0x57 then 0x02.
    EXPECT_EQ(r[84], 599 & 0xFF);
    EXPECT_EQ(r[85], 599 >> 8);
    EXPECT_EQ(r[86], 579 & 0xFF);
    EXPECT_EQ(r[87], 579 >> 8);
    EXPECT_EQ(r[92], 0);   // mode
    EXPECT_EQ(r[93], 2);   // band
    EXPECT_EQ(r[94], 3);   // power
    EXPECT_EQ(r[95], 4);
    EXPECT_EQ(r[126], 2);
    EXPECT_EQ(r[157], 1);
    EXPECT_EQ(r[158], 0);
    EXPECT_EQ(r[159], 1);
    // CP932 writes each of the two kanji as two bytes, so the operator length is 4; the operator
    // text runs from 161 up to the memo length at 175, 14 bytes.
    EXPECT_EQ(r[160], 4);   // two double-byte characters
    EXPECT_EQ(r[175], 4);
    EXPECT_EQ(r[243], 7);
    // Spare bytes, including the gap between the memo's last byte (239) and the TX number at 243,
    // must stay zero.
    for (std::size_t i : {88u, 89u, 90u, 91u, 240u, 241u, 242u, 244u, 255u})
        EXPECT_EQ(r[i], 0) << i;
}

TEST(BinaryLayout, RoundTripAndNarrowFields)
{
    CQso q = sampleQso();
    EXPECT_EQ(decodeQso(std::string_view(reinterpret_cast<const char*>(encodeQso(q).data()), 256)), q);

    // A default QSO has -1 in time, points, band, mode and power; time is set to 0 here so the day
    // value is exactly 25569.0.
    CQso blank;
    blank.time = 0;
    Record r = encodeQso(blank);
    EXPECT_EQ(doubleAt(r, 0), 25569.0);
    // Points, band and mode are single bytes read back unsigned, so -1 returns as 255, while power
    // is read back signed and keeps -1.
    EXPECT_EQ(r[159], 0xFF);   // points -1
    CQso back = decodeQso(std::string_view(reinterpret_cast<const char*>(r.data()), 256));
    EXPECT_EQ(back.points, 255);
    EXPECT_EQ(back.power, -1);
    EXPECT_EQ(back.band, 255);
    EXPECT_EQ(back.mode, 255);
    EXPECT_EQ(back.time, 0);
}

TEST(BinaryLayout, OverlongFieldsAreCutAtCharacterBoundaries)
{
    // The limits are 12 bytes for callsign, 14 for operator and 64 for memo. The memo is 41 single
    // bytes plus 13 two-byte kanji, 67 bytes. 41 bytes plus 11 kanji make 63, and a 12th kanji
    // would end at byte 65, so the cut leaves it out and the length stays odd.
    CQso q = sampleQso();
    q.callsign = "JA1ABCDEFGHIJKLMN";
    q.memo = "x" + text::toCp932(std::string(40, 'a') + "東京都千代田区永田町一丁目");
    q.operatorName = text::toCp932("山田太郎山田太郎");   // 16 bytes, field holds 14
    CQso back = decodeQso(std::string_view(reinterpret_cast<const char*>(encodeQso(q).data()), 256));
    EXPECT_EQ(back.callsign, "JA1ABCDEFGHI");
    EXPECT_EQ(back.operatorName.size(), 14u);
    EXPECT_LE(back.memo.size(), 64u);
    EXPECT_EQ(back.memo.size() % 2, 1u);   // one 'x', 40 'a' (odd count), then whole kanji
    EXPECT_EQ(text::fromCp932(back.memo).find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(BinaryLayout, ShortAndHostileRecordsDecodeSafely)
{
    // With every byte 0xFF, each length byte reads 255 and must be clamped to its field width, and
    // the eight time bytes form a NaN that decodes to 0.
    std::string junk(256, '\xFF');
    CQso q = decodeQso(junk);   // length bytes 255 are clamped to the field
    EXPECT_EQ(q.callsign.size(), 12u);
    EXPECT_EQ(q.memo.size(), 64u);
    EXPECT_EQ(q.time, 0);       // NaN time becomes 0
    // A record only two bytes long decodes without reading past its end, leaving the text fields
    // empty.
    CQso shortRecord = decodeQso(std::string_view("\x00\x00", 2));
    EXPECT_EQ(shortRecord.callsign, "");
}

TEST(BinaryLayout, HeaderValuesAndImage)
{
    LogHeader h;
    // Filling the image with 0xAB shows which bytes encodeHeader writes and which it leaves as
    // they were in image.
    h.image.fill(0xAB);
    h.version = 2.5;
    h.utc = true;
    h.coefficient = -3;
    h.stationCallsign = "JA1ZLO";
    h.contestName = "ALL JA";
    Record r = encodeHeader(h);
    EXPECT_EQ(doubleAt(r, 0), 2.5);
    EXPECT_EQ(r[84], 0xFF);
    EXPECT_EQ(r[85], 0xFF);
    // Coefficient -3 appears at 86 and 87 as 0xFD then 0xFF, the low byte first of a 16-bit two's
    // complement value.
    EXPECT_EQ(r[86], 0xFD);
    EXPECT_EQ(r[87], 0xFF);
    EXPECT_EQ(r[8], 6);
    EXPECT_EQ(r[15], 0);      // zeroed behind the callsign
    EXPECT_EQ(r[100], 0xAB);  // unknown bytes kept from the image
    LogHeader back;
    ASSERT_TRUE(decodeHeader(std::string_view(reinterpret_cast<const char*>(r.data()), 256), back));
    EXPECT_EQ(back.version, 2.5);
    EXPECT_TRUE(back.utc);
    EXPECT_EQ(back.coefficient, -3);
    EXPECT_EQ(back.stationCallsign, "JA1ZLO");
    EXPECT_EQ(back.contestName, "ALL JA");

    // A contest name of "ZServer log" makes decodeHeader return false. The station callsign then
    // stays unset while image still receives the raw bytes.
    h.contestName = "ZServer log";
    r = encodeHeader(h);
    LogHeader server;
    EXPECT_FALSE(decodeHeader(std::string_view(reinterpret_cast<const char*>(r.data()), 256), server));
    EXPECT_EQ(server.stationCallsign, "");
    EXPECT_EQ(server.image[100], 0xAB);
}

TEST(BinaryLayout, EveryTimeComesBackAsWrittenBeforeAndAfter1970)
{
    // Truncating toward zero moved every time before 1970 by a second per save
    // and turned the unset time -1 into 0.
    const std::int64_t times[] = {-1,          -2,         -59,           -86399,
                                  -86400,      -86401,     -1000000000LL, -2208988800LL,
                                  0,           1,          1131053400,    4102444799LL};
    // Each time must decode to itself and re-encode to identical bytes. -1 must survive because a
    // blank QSO uses it for an unset time, and the list crosses zero and whole-day boundaries such
    // as -86400.
    for (std::int64_t t : times) {
        CQso q = sampleQso();
        q.time = t;
        Record r = encodeQso(q);
        CQso once = decodeQso(std::string_view(reinterpret_cast<const char*>(r.data()), 256));
        EXPECT_EQ(once.time, t);
        Record again = encodeQso(once);
        EXPECT_EQ(again, r) << t;
    }
}
