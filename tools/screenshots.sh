#!/usr/bin/env bash
# Starts Hanto under Xvfb with a small window manager on a sample log and writes
# PNGs of the main window, the console, each of the eleven windows and the
# contest summary picture, so a person can look at every window before a
# change to the GUI is called done.
#
#   tools/screenshots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, build/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-$build/screenshots}
for tool in Xvfb openbox xdotool wmctrl import; do
  command -v "$tool" > /dev/null || { echo "screenshots: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done
[ -x "$build/hanto" ] || { echo "screenshots: $build/hanto is not built"; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  # The program saves its settings and logs as it ends: let it finish first.
  [ -n "${hanto_pid:-}" ] && kill "$hanto_pid" 2> /dev/null && wait "$hanto_pid" 2> /dev/null || true
  [ -n "${cluster_pid:-}" ] && kill "$cluster_pid" 2> /dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2> /dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp > /dev/null 2>&1 &
x_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 &
wm_pid=$!
sleep 1

# A sample log: a few QSOs of the ALL JA contest in zLog text form.
cat > "$work/sample.ALL" << 'LOG'
zLog for Windows Text File
2026/04/25 21:00 JA1ABC       599 10M     599 1005H   10    *     7    CW   1  %%OP1%% 
2026/04/25 21:01 JA2XYZ/2     599 10M     599 2007M   20    *     7    CW   1  %%OP1%% 
2026/04/25 21:03 JH3AAA       599 10M     599 25L     25    *     14   CW   1  %%OP1%% 
2026/04/25 21:05 JR6BBB       59  10M     59  4601P   46    *     14   SSB  1  %%OP1%% 
2026/04/25 21:08 JA8CCC       599 10M     599 106H    106   *     21   CW   1  %%OP1%% 
LOG
# More of the evening for the rate window: two operators over midnight, a
# busy first hour, a quieter second one, a silent hour, a few QSOs after it.
codes=(10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 101 102 103 104)
bands=(7 7 14 21 7 14)
n=0
add_qso() {   # date time
  local code=${codes[$((n % ${#codes[@]}))]} band=${bands[$((n % ${#bands[@]}))]} op=OP$((n % 2 + 1))
  printf '%s %s %-13s%-4s%-8s%-4s%-8s%-6s%-6s%-5s%-5s%-3s%s \n' "$1" "$2" "JR$((n % 9 + 1))R$(printf '%03d' "$n")" 599 10M 599 \
    "${code}M" "$code" " " "$band" CW 1 "%%$op%%" >> "$work/sample.ALL"
  n=$((n + 1))
}
for m in 12 14 17 19 21 24 26 29 31 33 36 38 41 43 45 48 50 53 55 58; do add_qso 2026/04/25 "21:$m"; done
for m in 02 07 13 18 24 31 37 44 50 57; do add_qso 2026/04/25 "22:$m"; done
for m in 05 15 25 35 45 55; do add_qso 2026/04/26 "00:$m"; done
cat > "$work/Hanto.ini" << 'INI'
[Profile]
Callsign=JA1ZZZ
Prov=10
[Console]
default=2,0,3
[Document]
Log=
INI

# A DX cluster on 127.0.0.1 that asks for the call and sends a few spots, so the
# band map shows its marks: dupes, new multipliers (from the log and from the
# super-check list), new stations, a skimmer spot and one on another band.
if command -v python3 > /dev/null; then
  cat > "$work/cluster.py" << 'PY'
import socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
server.settimeout(60)
conn, _ = server.accept()
conn.sendall(b"\xff\xfd\x18Hello, this is JA1ZLO-2 (a test cluster)\r\n\r\nlogin: ")
conn.recv(100)
lines = [
    "Hello JA1ZZZ, welcome",
    "WWV de VE7CC <21>:   SFI=135, A=7, K=2, No Storms -> No Storms",
    "DX de JA1ZLO:     7003.0  JA2XYZ       599                            2101Z",
    "DX de JA1ZLO:     7012.0  JA1ABC       599 BK                         2102Z",
    "DX de JA1ZLO:     7015.0  JA8CCC       tnx                            2103Z",
    "DX de DK9IP-#:    7020.5  JH3AAA       CW    24 dB  27 WPM  CQ      2104Z",
    "DX de JA1ZLO:     7025.0  JA5AAA       cq test                        2105Z",
    "DX de JA1ZLO:     7008.0  JA1AAA       599                            2106Z",
    "DX de JA1ZLO:     7031.0  JA9ZZZ       loud                           2107Z",
    "DX de JA1ZLO:     7100.0  JR6HHH       USB                            2108Z",
    "DX de JA1ZLO:    14025.0  JA3AAA       599                            2109Z",
]
conn.sendall("".join(l + "\r\n" for l in lines).encode())
time.sleep(120)
PY
  python3 "$work/cluster.py" > "$work/cluster.port" &
  cluster_pid=$!
  for _ in $(seq 50); do [ -s "$work/cluster.port" ] && break; sleep 0.1; done
  printf '[Cluster]\nHosts=127.0.0.1:%s\nAuto=1\n' "$(cat "$work/cluster.port")" >> "$work/Hanto.ini"
fi

cd "$work"
HANTO_HOME=$build LANG=ja_JP.UTF-8 "$build/hanto" "$work/sample.ALL" > "$work/hanto.log" 2>&1 &
hanto_pid=$!
for _ in $(seq 100); do wmctrl -l 2> /dev/null | grep -q "Hanto" && break; sleep 0.1; done
sleep 2

shot() {   # title-pattern file
  local id
  id=$(wmctrl -l | grep -F -- "$1" | head -1 | awk '{print $1}' || true)
  if [ -z "$id" ]; then echo "screenshots: no window \"$1\""; return; fi
  wmctrl -i -a "$id" 2> /dev/null || true
  sleep 0.4
  import -window "$id" -frame "$out/$2.png" 2> /dev/null || import -window "$id" "$out/$2.png"
  echo "$out/$2.png"
}
import -window root "$out/screen.png"
echo "$out/screen.png"
shot " - Hanto" main
titles=("ALLJA" "1) スコア" "2) マルチプライヤ" "3) パーシャルチェック" "4) スーパーパーシャルチェック"
        "5) チェックコールサイン" "6) チェックマルチプライヤ" "7) キーイングボード" "8) バンドマップ" "9) ネットワーク")
for n in $(seq 0 9); do
  if [ "$n" -ge 7 ]; then xdotool key --clearmodifiers "ctrl+$n"; sleep 0.6; fi
  shot "${titles[$n]}" "window$n"
done
# The console again, typed into, with its map.
console=$(wmctrl -l | grep -F "ALLJA" | head -1 | awk '{print $1}' || true)
if [ -n "$console" ]; then
  wmctrl -i -a "$console"; sleep 0.3
  xdotool type --delay 60 "JA1"; sleep 0.8
  shot "ALLJA" console-typing
  shot "3) パーシャルチェック" window3-typing
fi
# The rate window, by its key from the main window.
main=$(wmctrl -l | grep -F -- " - Hanto" | head -1 | awk '{print $1}' || true)
if [ -n "$main" ]; then
  wmctrl -i -a "$main"; sleep 0.3
  xdotool key --clearmodifiers ctrl+r; sleep 1
  shot "10) レート" window10
  # The contest summary through the File menu; the file dialog takes the name it offers.
  wmctrl -i -a "$main"; sleep 0.3
  xdotool key --clearmodifiers alt+f; sleep 0.6
  xdotool key p; sleep 1.5
  xdotool key Return; sleep 1.5
  summary=$(find "$work" -name '*_summary.png' | head -1)
  if [ -n "$summary" ]; then cp "$summary" "$out/summary.png"; echo "$out/summary.png"; else echo "screenshots: no summary picture written"; fi
fi
# Window 9's cluster tab with the raw lines of the test cluster.
network=$(wmctrl -l | grep -F "9) ネットワーク" | head -1 | awk '{print $1}' || true)
if [ -n "$network" ]; then
  wmctrl -i -a "$network"; sleep 0.3
  xdotool key --clearmodifiers ctrl+Tab; sleep 0.5
  shot "9) ネットワーク" window9-cluster
fi
import -window root "$out/screen-all.png"
echo "$out/screen-all.png"
