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
