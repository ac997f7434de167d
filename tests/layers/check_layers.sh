#!/usr/bin/env bash
# Fails when a file under src/ includes a folder above its own floor, a sibling
# on its own floor, Qt or the shell. Each floor may include only the floors
# below it; the list is bottom to top, folders sharing a number stand side by side.
set -euo pipefail
src="${1:-$(dirname "$0")/../../src}"

declare -A floor=(
  [text]=1 [io]=1
  [platform]=2
  [log]=3
  [contest]=4 [formats]=4 [rig]=4 [keyer]=4 [net]=4
  [document]=5
  [console]=6
  [app]=7
)

bad=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  own="${file#"$src"/}"
  own="${own%%/*}"
  if [[ "$text" =~ \#include[[:space:]]*\<Q ]] || [[ "$text" =~ \#include[[:space:]]*\"ui/ ]]; then
    echo "$file:$line: the core must not include Qt or the shell: $text"
    bad=1
    continue
  fi
  [[ "$text" =~ \#include[[:space:]]*\"([a-z]+)/ ]] || continue
  target="${BASH_REMATCH[1]}"
  [ "$target" = "$own" ] && continue
  if [ -z "${floor[$own]:-}" ]; then
    echo "$file: folder '$own' has no floor; add it to $0"
    bad=1
    continue
  fi
  if [ -z "${floor[$target]:-}" ]; then
    echo "$file:$line: includes unknown folder '$target': $text"
    bad=1
    continue
  fi
  if [ "${floor[$target]}" -ge "${floor[$own]}" ]; then
    echo "$file:$line: '$own' (floor ${floor[$own]}) may not include '$target' (floor ${floor[$target]}): $text"
    bad=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$src" --include='*.h' --include='*.cpp')

if [ "$bad" -ne 0 ]; then
  exit 1
fi
echo "every include under $src goes down the floors"
