#!/usr/bin/env bash
# Reports onto a full disk: answered "Replace", the old report stays byte for byte; a new report
# leaves no file, not even an empty one; each time a message names the file and says why, and
# the viewer goes on. The viewer runs in a mount namespace of its own with a 1 MiB file system
# that holds the old report and a filler, with room for only a part of a report; the script looks
# into that namespace to check the disk.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

head -c 20480 /dev/urandom >"$WORK/old.pdf"
# The old report and a filler that leaves 8 KiB free.
on_small_disk 1m <<'PREPARE'
cp "$WORK/old.pdf" "$DISK/old.pdf"
head -c 2M /dev/zero >"$DISK/filler" 2>/dev/null || true
truncate -s -8K "$DISK/filler"
PREPARE
disk_holds_only_old() { [ "$(on_disk ls -A "$DISK" | tr '\n' ' ')" = "filler old.pdf " ]; }

start_app "$RESULTS/slope.res"
main=$(await_window "$MAIN_TITLE")
settle
disk_holds_only_old || fail "the small disk is not ready"

click "$main" "${REPORT[@]}"
choose "$DISK/old"
replace_then_answer
on_disk cmp "$DISK/old.pdf" "$WORK/old.pdf" || fail "the old report was changed"
disk_holds_only_old || fail "something was left on the disk after replacing"

click "$main" "${REPORT[@]}"
choose "$DISK/new"
answer Return
disk_holds_only_old || fail "something was left on the disk after a new report"

press "$main" ctrl+q
expect_exit 0
for name in old new; do
    logged "The report cannot be written to $DISK/$name.pdf: No space left on device" ||
        fail "no line for $name.pdf on the full disk"
done
! grep -q -F "Report saved" "$WORK/out" || fail "a report was said to be saved"
echo PASS
