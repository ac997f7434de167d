#!/bin/sh
# The program's keyer beside Debian's cwdaemon on a pseudo-terminal's DTR
# line, idle and under two busy processes (bounded in time; they end with the
# run). Run by hand, alone on the machine if the figures are to mean much:
#
#   bench/cw_vs_cwdaemon.sh [BUILD_DIR] [ROUNDS]
#
# Needs cwdaemon (apt-get install cwdaemon). Prints, per condition and keyer,
# the median, p90, p99 and worst error of the marks and spaces, the most an
# element came out short, and the counts of shortened and merged elements.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
rounds=${2:-4}
if ! command -v cwdaemon >/dev/null 2>&1; then
    echo "cwdaemon is not installed (apt-get install cwdaemon)" >&2
    exit 2
fi
cmake --build "$build" --target hanto_cw_compare hanto_modemline_shim >/dev/null
exec "$build/bench/hanto_cw_compare" --shim "$build/bench/libhanto_modemline_shim.so" --rounds "$rounds"
