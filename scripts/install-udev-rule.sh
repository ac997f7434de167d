#!/usr/bin/env bash
# Installs the udev rule that lets a normal user open the USB keyer. Never
# fails the set-up: without udev (a container) or without sudo it only says so.
set -uo pipefail
cd "$(dirname "$0")/.."
rule=scripts/udev/60-hanto-keyer.rules
target=/etc/udev/rules.d/60-hanto-keyer.rules

if [ ! -d /etc/udev/rules.d ]; then
  echo "No /etc/udev/rules.d here: the USB keyer rule is not installed (see README)."
  exit 0
fi
if cmp -s "$rule" "$target"; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Cannot install $target without root; see README, USB keyer."
    exit 0
  fi
  sudo="sudo"
fi
if $sudo install -m 0644 "$rule" "$target"; then
  echo "Installed $target"
  if command -v udevadm >/dev/null; then
    $sudo udevadm control --reload-rules 2>/dev/null || true
    $sudo udevadm trigger --subsystem-match=hidraw 2>/dev/null || true
  fi
else
  echo "Could not install $target; see README, USB keyer."
fi
exit 0
