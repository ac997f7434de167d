#pragma once
// A small log that covers the awkward cases of every export: a portable call, a
// Japanese memo and operator, TX#, new flags off, points -1, 2400 MHz, AM, RTTY
// and Other, a QTC memo and a dupe marker.
#include "document/CHantoDoc.h"
#include "log/CQso.h"

#include <memory>
#include <string>
#include <vector>

namespace hanto::test {

struct QsoSpec {
    int month, day, hhmm;
    const char* callsign;
    int sentRst;
    const char* sentNumber;
    int receivedRst;
    const char* receivedNumber;
    const char* multi1;
    int newMulti1;
    const char* multi2;
    int newMulti2;
    const char* band;
    const char* mode;
    const char* power;
    int points;
    int tx;
    const char* operatorUtf8;
    const char* memoUtf8;
};

std::unique_ptr<CQso> makeQso(const QsoSpec& spec, int year = 2005);
std::vector<std::unique_ptr<CQso>> goldenQsos();
// Fills a document with the golden QSOs and its header and Cabrillo values.
void fillGolden(CHantoDoc& doc, bool utc = false);
std::string fixturePath(const std::string& name);
// The fixture's bytes, "@VERSION@" replaced by the program's version.
std::string readFixture(const std::string& name);

} // namespace hanto::test
