#!/usr/bin/env bash
# Writes a Debian changelog from the release notes (whatsnew.txt): one entry for each
# "Version KB X (DD Month YYYY)" heading, newest first as the notes have them, each of its
# "- " items a "  * " item. A release whose heading gives no date (the first one's says "first
# release") is dated the day before the release after it: the format wants a date on every entry,
# and an older one.
# usage: make_changelog.sh WHATSNEW PACKAGE MAINTAINER VERSION OUT
# VERSION is the project's: the newest release in the notes must be that one.
set -euo pipefail
whatsnew=$1 package=$2 maintainer=$3 version=$4 out=$5
export LC_ALL=C

versions=() dates=() bodies=()
current=-1
while IFS= read -r line || [ -n "$line" ]; do
  line=${line%$'\r'}
  if [[ $line =~ ^Version\ KB\ ([0-9][0-9.]*)\ \((.*)\)$ ]]; then
    current=$((current + 1))
    versions+=("${BASH_REMATCH[1]}")
    when=${BASH_REMATCH[2]}
    if date -u -d "$when" +%F >/dev/null 2>&1; then dates+=("$when"); else dates+=(""); fi
    bodies+=("")
  elif [ $current -ge 0 ]; then
    case $line in
      -*-) ;;  # the heading's underline
      "- "*) bodies[current]+="  * ${line#- }"$'\n' ;;
      "  "*) bodies[current]+="    ${line#  }"$'\n' ;;
      "") ;;
      *) echo "make_changelog.sh: $whatsnew: cannot read: $line" >&2; exit 1 ;;
    esac
  fi
done <"$whatsnew"

[ ${#versions[@]} -gt 0 ] || { echo "make_changelog.sh: no release in $whatsnew" >&2; exit 1; }
[ "${versions[0]}" = "$version" ] ||
  { echo "make_changelog.sh: the newest release in $whatsnew is ${versions[0]}, not $version" >&2; exit 1; }
[ -n "${dates[0]}" ] || { echo "make_changelog.sh: release $version has no date" >&2; exit 1; }

{
  next=""
  for i in "${!versions[@]}"; do
    when=${dates[i]}
    [ -n "$when" ] || when="$next - 1 day"
    next=$(date -u -d "$when" +%F)
    printf '%s (%s) unstable; urgency=medium\n\n' "$package" "${versions[i]}"
    printf '%s\n\n' "${bodies[i]%$'\n'}"
    printf ' -- %s  %s\n' "$maintainer" "$(date -u -R -d "$next 12:00")"
    if [ $((i + 1)) -lt ${#versions[@]} ]; then echo; fi
  done
} >"$out"
