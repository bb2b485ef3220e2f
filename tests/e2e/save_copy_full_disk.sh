#!/usr/bin/env bash
# Saving a copy onto a full disk: answered "Replace", the old file stays byte for byte; a new copy
# leaves nothing behind; a message says why. The viewer runs in a mount namespace of its own with
# a 64 KiB file system, far smaller than the result; the script looks into that namespace to check
# the disk.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

on_small_disk 64k <<'PREPARE'
printf "old contents" >"$DISK/old.res"
PREPARE
disk_holds_only_old() { [ "$(on_disk ls -A "$DISK")" = old.res ]; }

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/now.png"
shows_heat_map "$WORK/now.png" || fail "the result is not shown"
disk_holds_only_old || fail "the small disk is not ready"

press "$main" ctrl+s
choose "$DISK/old"
replace_then_answer
[ "$(on_disk cat "$DISK/old.res")" = "old contents" ] || fail "the old file was changed"
disk_holds_only_old || fail "something was left on the disk after replacing"

press "$main" ctrl+s
choose "$DISK/new"
answer Return
disk_holds_only_old || fail "something was left on the disk after a new copy"

press "$main" ctrl+q
expect_exit 0
for name in old new; do
    logged "The copy cannot be written to $DISK/$name.res: No space left on device" ||
        fail "no line for $name.res on the full disk"
done
! grep -q -F "Copy saved" "$WORK/out" || fail "a copy was reported saved"
echo PASS
