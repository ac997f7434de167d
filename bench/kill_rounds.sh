#!/bin/sh
# Kill rounds by hand, outside the suite: a child process logs, edits and
# deletes QSOs through the real document and is killed with SIGKILL at random
# moments; after every kill the file must be the last committed state.
# 30 rounds at 10,000 QSOs, then 10 rounds at 100,000.
# Usage: bench/kill_rounds.sh [build folder]   (default: build)
set -e
build=${1:-build}
test=$build/tests/test_document
[ -x "$test" ] || { echo "build test_document first: $test is missing" >&2; exit 1; }
run() {
    HANTO_KILL_ROUNDS=$1 HANTO_KILL_QSOS=$2 "$test" --gtest_filter='KillTest.*' --gtest_brief=1
}
run 30 10000
run 10 100000
