#!/usr/bin/env bash
# A view that gets no OpenGL context (here the driver cannot be found, as when there is no
# memory to load it) tells the user so for each result, from the command line and from the
# chooser, and the viewer goes on and quits normally.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

told() {
    grep -q -x -F "The surface of $RESULTS/$1 cannot be drawn: no OpenGL view could be made." \
        "$WORK/err"
}

LIBGL_DRIVERS_PATH=$WORK/no-drivers start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
answer Return
told slope.res || fail "no line for the result from the command line"

press "$main" ctrl+o
choose "$RESULTS/ramp.res"
answer Return
told ramp.res || fail "no line for the result from the chooser"
app_running || fail "the viewer ended"
press "$main" ctrl+q
expect_exit 0
echo PASS
