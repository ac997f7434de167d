#!/bin/sh
# Installs the build into a temporary prefix and uses it as a packaged copy
# would be used: the installed converter must find the installed data, and the
# desktop files must pass the freedesktop checks.
set -eu
build=$1
source=$2
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT

cmake --install "$build" --prefix "$prefix" > "$work/install.log"

for f in bin/hanto-convert share/hanto/dat/aja.dat share/hanto/dat/allja.cfg share/hanto/dat/map.dat \
         share/hanto/manual/index.html share/hanto/manual/console.html \
         share/applications/hanto.desktop share/icons/hicolor/scalable/apps/hanto.svg \
         share/mime/packages/hanto.xml; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if grep -q '^HANTO_BUILD_UI:BOOL=ON' "$build/CMakeCache.txt"; then
  [ -x "$prefix/bin/hanto" ] || { echo "not installed: bin/hanto"; exit 1; }
fi

# The installed converter, run from elsewhere without HANTO_HOME, finds the
# installed data and converts the golden log as the build does.
fixtures=$source/tests/formats/fixtures
cd "$work"
mkdir home
paths=$(env -u HANTO_HOME -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/hanto-convert" --paths)
echo "$paths" | grep -qx "data: $prefix/share/hanto" || { echo "installed data not found: $paths"; exit 1; }
for pair in ZLO:golden.zlo SPC:golden.spc CSV:golden.logtaro.csv; do
  ext=${pair%%:*}
  env -u HANTO_HOME HOME="$work/home" "$prefix/bin/hanto-convert" "$fixtures/golden.zlo" "$work/out.$ext" > "$work/convert.log"
  cmp "$work/out.$ext" "$fixtures/${pair#*:}"
done
# Nothing it writes lands in the folder it was started from.
[ ! -e "$work/bak" ] && [ ! -e "$work/system" ] || { echo "work folders written into the current folder"; exit 1; }
# A read-only data folder sends the work folders to the user's data folder
# (root may write anywhere, so only an ordinary user can see this).
if [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$prefix/share/hanto"
  paths=$(env -u HANTO_HOME -u XDG_DATA_HOME HOME="$work/home" "$prefix/bin/hanto-convert" --paths)
  chmod u+w "$prefix/share/hanto"
  echo "$paths" | grep -qx "work: $work/home/.local/share/hanto" || { echo "wrong work folder: $paths"; exit 1; }
fi

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/hanto.desktop"
else
  echo "desktop-file-validate is missing (Debian: desktop-file-utils); desktop file not checked"
fi
if command -v xmllint > /dev/null; then
  xmllint --noout "$prefix/share/mime/packages/hanto.xml" "$prefix/share/icons/hicolor/scalable/apps/hanto.svg"
fi
if command -v update-mime-database > /dev/null; then
  # The file types must compile into a mime database that knows both extensions.
  update-mime-database "$prefix/share/mime"
  grep -q 'application/x-zlog-log:\*\.zlo' "$prefix/share/mime/globs"
  grep -q 'application/x-hanto-log:\*\.hnt' "$prefix/share/mime/globs"
fi
echo "install test passed"
