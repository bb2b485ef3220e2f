#!/usr/bin/env bash
# Reports onto a full disk: answered "Replace", the old report stays byte for byte; a new report
# leaves no file, not even an empty one; each time a message names the file and says why, and
# the viewer goes on. The viewer runs in a mount namespace of its own with a 1 MiB file system
# that holds the old report and a filler, with room for only a part of a report; the script looks
# into that namespace to check the disk. Mounting needs root: where it is refused the script says
# so and is counted as skipped (exit status 77); the unit tests inject the same failure through
# the platform's write calls.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

REPORT=(77 484)
DISK=$WORK/disk
mkdir -p "$DISK"
if ! unshare --mount --propagation private mount -t tmpfs -o size=1m tmpfs "$DISK" 2>/dev/null; then
    echo "SKIP: cannot mount a small file system here (needs root)"
    exit 77
fi
head -c 20480 /dev/urandom >"$WORK/old.pdf"
cat >"$WORK/on_small_disk.sh" <<SCRIPT
#!/usr/bin/env bash
# Starts the viewer in a mount namespace of its own, with the small disk mounted, the old report
# on it and a filler that leaves 8 KiB free; exec keeps the process id that start_app took.
exec unshare --mount --propagation private bash -c '
    mount -t tmpfs -o size=1m tmpfs "$DISK" && cp "$WORK/old.pdf" "$DISK/old.pdf" &&
    { head -c 2M /dev/zero >"$DISK/filler" 2>/dev/null || true; } &&
    truncate -s -8K "$DISK/filler" && exec "\$0" "\$@"' "$APP" "\$@"
SCRIPT
chmod +x "$WORK/on_small_disk.sh"
APP=$WORK/on_small_disk.sh

# on_disk COMMAND...: runs COMMAND where the viewer sees the small disk.
on_disk() { nsenter --mount="/proc/$APP_PID/ns/mnt" "$@"; }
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
