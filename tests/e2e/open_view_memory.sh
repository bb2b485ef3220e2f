#!/usr/bin/env bash
# The first result shown needs room for the GL driver and the fonts beside its grid: under an
# address-space limit that leaves room for the full-frame grid (2064 x 1544) but not for the view,
# the open is refused with its numbers before the view is made, and the viewer goes on: once the
# limit (the soft one) is lifted, the next open shows its result. The viewer runs with the
# sanitizers here, which cannot start under `ulimit -v`: its address space is limited from here
# once it is up.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

vm_size_kib() { awk '$1 == "VmSize:" {print $2}' "/proc/$APP_PID/status"; }

start_app
main=$(await_window "$MAIN_TITLE")
# The chooser once before the limit, so that what it loads is mapped already.
press "$main" ctrl+o
wait_for "$PATIENCE" has_window "$CHOOSER_TITLE" || fail "no chooser"
keys Escape
wait_for "$PATIENCE" no_window "$CHOOSER_TITLE" || fail "the chooser did not close"

# Room for the grid and its mesh (about 0.3 GB) with some to spare, far less than the view takes.
prlimit --pid "$APP_PID" --as=$((($(vm_size_kib) + 400 * 1024) * 1024)): ||
    fail "cannot limit the viewer's address space"
press "$main" ctrl+o
choose "$RESULTS/full.res"
answer Return
grep -q -E "^\(ChooseFile\) - Too large to show: 2064 x 1544 needs [0-9]+ bytes, [0-9]+ available$" \
    "$WORK/out" || fail "no line for the full-frame result with its numbers"
logged "Initializing GLEW" && fail "the view was made for a refused result"

prlimit --pid "$APP_PID" --as=unlimited: || fail "cannot lift the viewer's address-space limit"
press "$main" ctrl+o
choose "$RESULTS/slope.res"
wait_for "$PATIENCE" logged "Frame shown" || fail "the result after the refusal is not drawn"
settled_shot "$WORK/slope.png"
shows_heat_map "$WORK/slope.png" || fail "the result after the refusal is not shown"
press "$main" ctrl+q
expect_exit 0
echo PASS
