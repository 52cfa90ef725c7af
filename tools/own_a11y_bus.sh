# Sourced by the runs that read the program through AT-SPI, as a screen reader does.
# own_a11y_bus WORK: starts a session bus of its own and the accessibility bus on it (AT-SPI's
# launcher, which starts the bus and its registry), exports DBUS_SESSION_BUS_ADDRESS and
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON (the toolkit then serves the bus whether or not a screen
# reader has asked); bus_pid and a11y_pid are the two processes started. Returns 1 if either
# did not start.
own_a11y_bus() {
  local work=$1
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3> "$work/bus" 4> "$work/bus.pid" ||
    return 1
  bus_pid=$(cat "$work/bus.pid")
  own "$bus_pid"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 --screen-reader=1 \
    > "$work/a11y-bus.log" 2>&1 &
  a11y_pid=$!
  own "$a11y_pid"
  # The launcher has the accessibility bus up once it answers with the bus's address.
  local _
  for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      > /dev/null 2>&1 && break
    kill -0 "$a11y_pid" 2> /dev/null || return 1
    sleep 0.05
  done
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    > /dev/null 2>&1 || return 1
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
