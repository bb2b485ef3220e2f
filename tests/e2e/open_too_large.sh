#!/usr/bin/env bash
# A valid result whose grid is too large to show in the memory left (46340 x 46340) is refused
# with its numbers before anything of it is read, and what was shown stays. The viewer runs with
# the sanitizers here, which cannot start under `ulimit -v`: its address space is limited from
# here once it is up, and its resident size is watched across the refusal. An open from the
# command line takes the same checked read, which the in-process open tests cover.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

status_kib() { awk -v field="$1:" '$1 == field {print $2}' "/proc/$APP_PID/status"; }

# The sanitizer holds freed memory back (its quarantine, 256 MB) to catch late uses of it, and the
# GL driver frees and takes memory for every frame, the more so for a frame drawn in slices: the
# redraws around the refusal would fill the quarantine and raise the resident size by its bytes,
# not the program's. A small quarantine leaves the program's own memory to be measured.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16
start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
# The chooser once before the refusal, so that what it loads is resident already.
press "$main" ctrl+o
choose "$RESULTS/slope.res"
settled_shot "$WORK/slope.png"
shows_heat_map "$WORK/slope.png" || fail "the result is not shown"

prlimit --pid "$APP_PID" --as=$((($(status_kib VmSize) + 1024 * 1024) * 1024)) ||
    fail "cannot limit the viewer's address space"
# Starts the peak resident size afresh at the size now.
echo 5 >"/proc/$APP_PID/clear_refs" || fail "cannot reset the viewer's peak resident size"
resident=$(status_kib VmRSS)
press "$main" ctrl+o
choose "$RESULTS/huge.res"
answer Return
settled_shot "$WORK/now.png"
rise=$(($(status_kib VmHWM) - resident))
[ "$rise" -lt $((64 * 1024)) ] || fail "the resident size rose by $rise KiB for a refused grid"
same_picture "$WORK/now.png" "$WORK/slope.png" || fail "the huge result changed the picture"
press "$main" ctrl+q
expect_exit 0
grep -q -x -F "(ChooseFile) - Filename to open: $RESULTS/huge.res" "$WORK/out" ||
    fail "the huge result was not opened from the chooser"
grep -q -E "^\(ChooseFile\) - Too large to show: 46340 x 46340 needs [0-9]+ bytes, [0-9]+ available$" \
    "$WORK/out" || fail "no line for the huge result with its numbers"
echo PASS
