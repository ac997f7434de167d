#pragma once
// `hanto --server [--port N]`: the relay server alone, for a team that keeps
// its server on a machine of its own. No window, no display; the server logs go
// to the program's "system" folder; SIGINT or SIGTERM stop it cleanly.
#include <optional>

namespace hanto {

// Runs the server when the command line asks for it and returns the exit
// code; nothing when the program should start as usual.
std::optional<int> runServerIfAsked(int argc, char** argv);

} // namespace hanto
