#pragma once
// hanto-convert IN OUT [--kind N|NAME] [--definition FILE] [--contest X]
// [--callsign X] [--category X] [--name X] [--address X] and the other JARL
// summary values: reads IN through the same detection and readers as Open and
// writes OUT in an export kind, for preparing a submission from a terminal.
// hanto-convert IN OUTDIR --analysis writes the eight analysis files of IN into
// the folder OUTDIR instead (made when missing), for a script after the contest.
#include <ostream>
#include <string>
#include <vector>

namespace hanto {

// Exit codes.
enum : int { kConvertOk = 0, kConvertFailed = 1, kConvertUsage = 2 };

// `args` without the program name. Messages of the program go to `err`, the
// summary to `out`. Reads settings from nowhere and writes none.
int runConvert(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace hanto
