# Sourced first by the end-to-end runs that start their own display and buses, with the
# run's arguments PROGRAM RUN_DIR: sets program and run_dir from them, patience, here (this
# folder) and work (a fresh temporary folder), and brings in own_display, own_a11y_bus and
# wait_ended.
program=$(realpath "$1") run_dir=$(realpath "$2")
patience=${KB_E2E_PATIENCE:-60}
here=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
work=$(mktemp -d)
source "$here/../../tools/own_display.sh"
source "$here/../../tools/own_a11y_bus.sh"
source "$here/wait_ended.sh"
