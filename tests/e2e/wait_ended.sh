# Sourced by the end-to-end runs. wait_ended WHAT: the program (app_pid) has ended, with status
# 0, after WHAT, within `patience` seconds; else `fail` says which.
wait_ended() {
  local deadline=$((SECONDS + patience))
  while kill -0 "$app_pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "$1 did not end the program"
    sleep 0.05
  done
  wait "$app_pid" || fail "the program ended with status $? after $1"
  app_pid=""
}
# remove_work: the run's folder (work) goes once what was told to end has gone, for it may still
# write its last lines into it as it goes; the removal never decides the run's verdict.
remove_work() {
  for _ in $(seq 40); do
    pgrep -f "$work" > /dev/null 2>&1 || break
    sleep 0.05
  done
  rm -rf "$work" 2> /dev/null || { sleep 0.5; rm -rf "$work" 2> /dev/null; } || true
}
