# started_from_folder LAUNCHER FOLDER: starts LAUNCHER from / on Qt's offscreen platform and
# succeeds if the program is still running a second later, in FOLDER as its working folder.
# Sourced by the install tests.
started_from_folder() {
  local launcher=$1 folder=$2 config pid cwd
  config=$(mktemp -d)
  (cd / && exec env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$config" "$launcher" \
    >/dev/null 2>&1) &
  pid=$!
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" || true
    rm -rf "$config"
    echo "FAIL: $launcher ended within a second" >&2
    return 1
  fi
  cwd=$(readlink "/proc/$pid/cwd")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$config"
  if [ "$cwd" != "$(readlink -f "$folder")" ]; then
    echo "FAIL: $launcher runs the program in $cwd, not in $folder" >&2
    return 1
  fi
}
