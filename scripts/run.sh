#!/usr/bin/env bash
# Installs what is missing, builds, and starts Hanto from its build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-udev-rule.sh || true
scripts/build.sh
exec build/hanto "$@"
