#pragma once
// The ADIF export (".adi"): the log as ADIF 3.1 records for logbooks and
// confirmation services. Times go out in UTC, texts as UTF-8, and every QSO,
// dupes included, becomes a record: logbooks sort out duplicates themselves.
#include "formats/QsoSpan.h"

#include <cstdint>
#include <string>

namespace hanto {

struct AdifExportHeader {
    bool utcLog = false;           // the log's times are UTC already, not Japan time
    std::string stationCallsign;   // CP932; written into every record when set
    std::string programVersion;
    std::int64_t createdUtc = 0;   // seconds since 1970, for CREATED_TIMESTAMP
};

std::string writeAdif(QsoSpan qsos, const AdifExportHeader& header);

} // namespace hanto
