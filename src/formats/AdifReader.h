#pragma once
// The ADIF reader (".adi" files of other loggers and of our own export):
// records in any field order and any case become QSOs.
#include "formats/LogReaders.h"

#include <string_view>

namespace hanto {

// ADIF times are UTC; they are moved into the log's own zone, Japan time
// unless `utcLog`. A record without CALL or without a valid QSO_DATE and
// TIME_ON, or one whose field lengths do not fit the file, is left out and
// counted in `unreadable`. Fields the log has no place for are ignored.
TextLogHeader readAdifLog(std::string_view bytes, bool utcLog, const QsoSink& add);

} // namespace hanto
