#!/usr/bin/env bash
# "Options/Settings..." on the real viewer: its rendering page's fill-mode toggle draws the
# surface as points and its detailed-rendering box shades it without vertex normals; pressed
# again, each gives back the picture of before.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

SETTINGS_TITLE=Settings
# In the settings window: the "Rendering" page button; on the rendering page (at (140, 10)) the
# fill-mode toggle and the detailed-rendering box.
RENDERING=(70 154)
FILL_MODE=(235 100)
DETAILED=(170 40)

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/start.png"

# switch NAME X Y: opens the settings window, presses the control on the rendering page and
# closes the window again, then shoots the view as NAME.
switch() {
    local settings
    pick_menu s press "$main" alt+o
    settings=$(await_window "$SETTINGS_TITLE")
    click "$settings" "${RENDERING[@]}"
    click "$settings" "$2" "$3"
    press "$settings" Escape
    wait_for "$PATIENCE" no_window "$SETTINGS_TITLE" || fail "the settings window stayed"
    settled_shot "$WORK/$1.png"
}

switch points "${FILL_MODE[@]}"
! same_picture "$WORK/start.png" "$WORK/points.png" || fail "the fill mode changed nothing"
switch filled "${FILL_MODE[@]}"
same_picture "$WORK/start.png" "$WORK/filled.png" || fail "the filled surface did not come back"

switch flat "${DETAILED[@]}"
! same_picture "$WORK/start.png" "$WORK/flat.png" || fail "detailed rendering changed nothing"
switch detailed "${DETAILED[@]}"
same_picture "$WORK/start.png" "$WORK/detailed.png" || fail "the detailed shading did not come back"

press "$main" ctrl+q
expect_exit 0
echo PASS
