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
# The JARL electronic log by the kind's name: the installed definitions give
# the ALL JA rules, the summary values come from the options, the file is CP932
# with CR LF line ends.
env -u HANTO_HOME HOME="$work/home" "$prefix/bin/hanto-convert" "$fixtures/golden.zlo" "$work/jarl.txt" \
  --kind jarl --definition allja.cfg --category CAM --name "Taro Yamada" --power 100 > "$work/convert.log"
printf '<SUMMARYSHEET VERSION=R2.1>\r\n' | cmp -n 29 - "$work/jarl.txt"
for line in '<CATEGORYCODE>CAM</CATEGORYCODE>' '<CALLSIGN>JA1ZLO</CALLSIGN>' '<NAME>Taro Yamada</NAME>' \
            '<POWER>100</POWER>' '</SUMMARYSHEET>' '<LOGSHEET TYPE=Hanto>' \
            'DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo Multi PTS' '</LOGSHEET>'; do
  grep -qxF "$line$(printf '\r')" "$work/jarl.txt" || { echo "JARL log lacks the line $line"; exit 1; }
done
grep -q '^<TOTALSCORE>[0-9][0-9]*</TOTALSCORE>' "$work/jarl.txt" || { echo "JARL log without a total"; exit 1; }
[ "$(grep -c '^20[0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9] ' "$work/jarl.txt")" -eq 6 ] || {
  echo "JARL log sheet does not hold the six QSOs"; exit 1; }
iconv -f CP932 -t UTF-8 "$work/jarl.txt" > /dev/null || { echo "JARL log is not CP932"; exit 1; }
[ "$(tr -cd '\n' < "$work/jarl.txt" | wc -c)" -eq "$(tr -cd '\r' < "$work/jarl.txt" | wc -c)" ] || {
  echo "JARL log has line ends other than CR LF"; exit 1; }
env -u HANTO_HOME HOME="$work/home" "$prefix/bin/hanto-convert" "$fixtures/golden.zlo" "$work/jarl12.txt" \
  --kind 12 --definition allja.cfg --category CAM --name "Taro Yamada" --power 100 > "$work/convert.log"
cmp "$work/jarl.txt" "$work/jarl12.txt"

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
