# Sourced by the runs that start processes and end them as they finish.
# A process that has ended gives its number back, and a loaded machine goes round its numbers
# (32 768 of them here) in minutes: a kill by number alone, at a run's end, can then end another
# run's display or desktop. `own PID...` notes when each process started; `end_own PID...` ends
# each that is still that process, and any it was not told of as before.
declare -A own_started
started_at() { # started_at PID: the process's start time, in clock ticks since boot
  local stat
  stat=$(cat "/proc/$1/stat" 2> /dev/null) || return 1
  # The name, in brackets, may hold blanks: the fields are counted after it.
  stat=${stat##*) }
  set -- $stat
  echo "${20}"
}
own() {
  local pid
  for pid; do own_started[$pid]=$(started_at "$pid" || true); done
}
end_own() {
  local pid
  for pid; do
    [ -n "$pid" ] || continue
    if [ -n "${own_started[$pid]:-}" ]; then
      [ "$(started_at "$pid" || true)" = "${own_started[$pid]}" ] || continue
    fi
    kill "$pid" 2> /dev/null || true
  done
}
