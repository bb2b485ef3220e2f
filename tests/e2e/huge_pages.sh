#!/usr/bin/env bash
# Where the kernel gives transparent huge pages only to memory that asks for them, the viewer
# starts itself again with the C library's huge-page setting first, however it was started (the
# settings given follow it; the C library cuts the copy of the variable that /proc shows at the
# first ':'). Without such a kernel there is nothing to check (exit status 77).
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

mode_file=/sys/kernel/mm/transparent_hugepage/enabled
[ -r "$mode_file" ] && grep -q '\[madvise\]' "$mode_file" || exit 77

# tunables_of PID: the GLIBC_TUNABLES value the process runs with.
tunables_of() {
    tr '\0' '\n' <"/proc/$1/environ" | sed -n 's/^GLIBC_TUNABLES=//p'
}

# given: what the viewer is started with (empty: the variable unset); wanted: what /proc shows.
cases=(
    "|glibc.malloc.hugetlb=1"
    "glibc.malloc.tcache_count=5|glibc.malloc.hugetlb=1"
)
for case in "${cases[@]}"; do
    given=${case%%|*}
    wanted=${case#*|}
    unset GLIBC_TUNABLES
    if [ -n "$given" ]; then
        GLIBC_TUNABLES=$given start_app
    else
        start_app
    fi
    main=$(await_window "$MAIN_TITLE")
    [ "$(readlink "/proc/$APP_PID/exe")" = "$(readlink -f "$APP")" ] ||
        fail "the window belongs to another program"
    got=$(tunables_of "$APP_PID")
    [ "$got" = "$wanted" ] || fail "started with \"$given\", runs with \"$got\", not \"$wanted\""
    press "$main" ctrl+q
    expect_exit 0
done
echo PASS
