#!/usr/bin/env bash
# Runs one simulator scenario and compares what it prints with what the scenario expects.
#
# A scenario file is a script for kernobrevo-sim with its expected output woven in:
#   > TEXT              a line the run must print, in order (the run prints nothing else)
#   #! setting K=V      stored in the settings before the run
#   #! without FILE     the run folder lacks SOUND/FILE
#   #! truncate FILE    SOUND/FILE cut to its first 100 bytes
#   #! exit N           the run must end with status N (default 0)
#   #! stderr TEXT      standard error must hold TEXT
#   #! png FILE W H     the run must leave a PNG picture of W x H pixels named FILE in its
#                       working folder
# Every other line is fed to the simulator as it stands (a CR at its end included), at its own
# line number; the lines above are read without one.
set -euo pipefail
sim=$1 run_dir=$2 scenario=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Orvane" "$work/run"
cp -r "$run_dir/SOUND" "$work/run/SOUND"
for doc in readme.txt whatsnew.txt manual.html; do
  [ -f "$run_dir/$doc" ] && cp "$run_dir/$doc" "$work/run/"
done

expected_status=0
expected_stderr=""
settings=()
pictures=()
: > "$work/script" ; : > "$work/expected"
while IFS= read -r raw || [ -n "$raw" ]; do
  line=${raw%$'\r'}
  case "$line" in
    '> '*) printf '%s\n' "${line#> }" >> "$work/expected" ;;
    '#! setting '*) settings+=("${line#\#! setting }") ;;
    '#! without '*) rm -f "$work/run/SOUND/${line#\#! without }" ;;
    '#! truncate '*) f="$work/run/SOUND/${line#\#! truncate }"; head -c 100 "$f" > "$f.cut"; mv "$f.cut" "$f" ;;
    '#! exit '*) expected_status=${line#\#! exit } ;;
    '#! stderr '*) expected_stderr=${line#\#! stderr } ;;
    '#! png '*) pictures+=("${line#\#! png }") ;;
    *) printf '%s\n' "$raw" >> "$work/script"; continue ;;
  esac
  # Woven-in lines stay as comments, so the simulator's line numbers are the scenario's.
  echo "#" >> "$work/script"
done < "$scenario"
if [ ${#settings[@]} -gt 0 ]; then
  { echo "[General]"; printf '%s\n' "${settings[@]}"; } > "$work/config/Orvane/KernoBrevo.conf"
fi

status=0
(cd "$work/run" && XDG_CONFIG_HOME="$work/config" "$sim" < "$work/script" \
  > "$work/actual" 2> "$work/stderr") || status=$?

ok=1
if ! diff -u "$work/expected" "$work/actual"; then ok=0; fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; ok=0
fi
if [ -n "$expected_stderr" ] && ! grep -qF -- "$expected_stderr" "$work/stderr"; then
  echo "standard error lacks: $expected_stderr"; ok=0
fi
for picture in "${pictures[@]}"; do
  read -r name width height <<< "$picture"
  file="$work/run/$name"
  if ! head -c 8 "$file" 2>/dev/null | cmp -s - <(printf '\x89PNG\r\n\x1a\n'); then
    echo "no PNG picture named $name"; ok=0
  elif [ "$(od -An -tu4 --endian=big -j16 -N8 "$file" | xargs)" != "$width $height" ]; then
    echo "$name is not $width x $height"; ok=0
  fi
done
if [ $ok -eq 0 ]; then
  echo "--- standard error:"; cat "$work/stderr"
  exit 1
fi
