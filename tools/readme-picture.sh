#!/usr/bin/env bash
# Takes the README's picture: the real viewer on the demo result with the heat map, colour key
# and axes, the profile and the details panel open, in an X server of its own. Run it again when
# the look changes:
#   tools/readme-picture.sh [BUILD [PICTURE]]
# BUILD is a build with the tests, whose tools drive the viewer (default build-test, which
# ./test.sh makes); PICTURE defaults to docs/viewer.png. Like the end-to-end tests it waits for
# the viewer's signals, not for time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != --in-display ]; then
    build=$(realpath "${1:-$root/build-test}")
    picture=$(realpath "${2:-$root/docs/viewer.png}")
    exec "$root/tests/with-xvfb.sh" "$0" --in-display "$build" "$picture"
fi
build=$2
picture=$3

# shellcheck source=tests/e2e/e2e_lib.sh
source "$root/tests/e2e/e2e_lib.sh" "$build/zelvar-reader" "$build/tools/x-message"
# The sanitizer build's leak report would only slow the end down.
export ASAN_OPTIONS=detect_leaks=0

"$build/tools/make-demo" "$WORK/demo" >/dev/null
start_app "$WORK/demo/demo.res"
main=$(await_window "$MAIN_TITLE")
# The tool column's profile and details buttons, in window coordinates; each click is handled
# and drawn before the next input (click settles first), the last before the picture.
click "$main" 77 546
click "$main" 77 608
settle
x=0 y=0 w=0 h=0
read -r x y w h <<<"$(geometry "$main")"
mkdir -p "$(dirname "$picture")"
import -window root -crop "${w}x$h+$x+$y" +repage -strip "$picture"
press "$main" ctrl+q
expect_exit 0
echo "wrote $picture"
