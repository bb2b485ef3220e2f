#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 and checks it as a user would find it:
#   tools/check-clean-install.sh [PACKAGE [TEST_BUILD]]
# PACKAGE defaults to build/zelvar-reader_*.deb (./package.sh makes it); TEST_BUILD, a build with
# the tests (default build-test, which ./test.sh makes), gives the demo writer and the tool that
# drives the viewer. Needs root, debootstrap and the apt mirror this machine is set up with; takes
# minutes, most of them for the minimal system that debootstrap lays out in a temporary folder.
# In that system it installs the desktop's tools (the MIME database, the menu's cache, xdg-utils),
# then the package with `apt-get install ./PACKAGE`, and checks:
#   - `zelvar-reader --version` runs from the PATH;
#   - the menu entry, the icons and the MIME type lie where menus and file managers look, and the
#     package's triggers have put the entry and the type into the databases: a demo result is an
#     application/x-zelvar-result that the entry opens;
#   - the installed program, run in that system under an X server of this machine, shows the
#     demo result (its "Frame shown") with the resources of /usr/share/zelvar-reader.
# It ends with "clean install: PASS", or with the check that failed. ZELVAR_CLEAN_SYSTEM=DIR
# takes a copy of a minimal system that debootstrap made before instead of making one.
set -euo pipefail
root_dir=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --inside ]; then
    [ "$(id -u)" -eq 0 ] || { echo "check-clean-install: run as root" >&2; exit 2; }
    package=${1:-$(ls "$root_dir"/build/zelvar-reader_*.deb 2>/dev/null | tail -n 1)}
    [ -f "$package" ] || { echo "check-clean-install: no package; run ./package.sh" >&2; exit 2; }
    build=$(realpath "${2:-$root_dir/build-test}")
    # The mirror apt uses here, from the one-line or the deb822 form of its sources.
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources 2>/dev/null |
        grep -o -E 'https?://[^ ]+/debian/?( |$)' | head -n 1 | tr -d ' ' || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    place=$(mktemp -d)
    # The system's mounts live in a namespace of their own and go with it; only then is the tree
    # removed, never across a mount.
    trap 'rm -rf --one-file-system "$place"' EXIT
    if [ -n "${ZELVAR_CLEAN_SYSTEM:-}" ]; then
        cp -a "$ZELVAR_CLEAN_SYSTEM" "$place/root"
    else
        echo "debootstrap bookworm from $mirror"
        debootstrap --variant=minbase bookworm "$place/root" "$mirror" \
            >"$place/debootstrap.log" 2>&1 || {
            tail -n 20 "$place/debootstrap.log" >&2
            echo "check-clean-install: debootstrap failed" >&2
            exit 1
        }
    fi
    cp "$(realpath "$package")" "$place/root/tmp/"
    # The sources apt has here (the release, its updates and security), as a machine set up
    # from the same mirror has them, in place of debootstrap's line for the release.
    rm -f "$place/root/etc/apt/sources.list"
    for sources in /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources; do
        [ ! -f "$sources" ] || cp "$sources" "$place/root$sources"
    done
    status=0
    unshare --mount --propagation private "$root_dir/tests/with-xvfb.sh" "$0" --inside \
        "$place/root" "$build" "$(basename "$package")" || status=$?
    exit "$status"
fi
system=$2
build=$3
package=$4
place=$(dirname "$system")
# The viewer of that system, as the end-to-end tests start theirs; their helpers drive it.
cat >"$place/viewer" <<SCRIPT
#!/bin/sh
exec chroot "$system" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="\$DISPLAY" \
    zelvar-reader "\$@"
SCRIPT
chmod +x "$place/viewer"
# shellcheck source=tests/e2e/e2e_lib.sh
source "$root_dir/tests/e2e/e2e_lib.sh" "$place/viewer" "$build/tools/x-message"

mount -t proc proc "$system/proc"
mount --rbind /dev "$system/dev"
mkdir -p "$system/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$system/tmp/.X11-unix"
inside() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 DISPLAY="$DISPLAY" "$@"; }

inside apt-get update -qq >"$place/update.log" 2>&1 || fail "apt-get update: $(cat "$place/update.log")"
# What a desktop system has, so that the package's triggers fire as they would there.
inside apt-get install -y -qq --no-install-recommends shared-mime-info desktop-file-utils \
        xdg-utils libglib2.0-bin >"$place/tools.log" 2>&1 ||
    fail "the desktop's tools do not install: $(tail -n 20 "$place/tools.log")"
inside apt-get install -y "/tmp/$package" >"$place/install.log" 2>&1 ||
    fail "apt-get install ./$package: $(tail -n 20 "$place/install.log")"
echo "installed $package with $(grep -c '^Setting up' "$place/install.log") packages"

[ "$(inside sh -c 'command -v zelvar-reader')" = /usr/bin/zelvar-reader ] ||
    fail "zelvar-reader is not on the PATH"
inside zelvar-reader --version | sed 's/^/  /'
for file in applications/zelvar-reader.desktop mime/packages/zelvar-reader.xml \
    icons/hicolor/48x48/apps/zelvar-reader.png icons/hicolor/128x128/apps/zelvar-reader.png \
    icons/hicolor/256x256/apps/zelvar-reader.png zelvar-reader/resources/Fonts/arial.ttf; do
    [ -s "$system/usr/share/$file" ] || fail "no /usr/share/$file"
done
grep -q "^application/x-zelvar-result=.*zelvar-reader.desktop" \
    "$system/usr/share/applications/mimeinfo.cache" || fail "the menu's cache lacks the entry"
# Hints, such as two main categories, are advice.
inside desktop-file-validate /usr/share/applications/zelvar-reader.desktop >"$place/valid.log" ||
    fail "the entry is not valid there: $(cat "$place/valid.log")"
! grep -v ": hint: " "$place/valid.log" || fail "the entry is not clean there"

"$build/tools/make-demo" "$system/tmp/demo" >/dev/null
type=$(inside XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype /tmp/demo/demo.res)
[ "$type" = application/x-zelvar-result ] || fail "the demo result is $type"
default=$(inside XDG_CURRENT_DESKTOP=GNOME xdg-mime query default application/x-zelvar-result)
[ "$default" = zelvar-reader.desktop ] || fail "results open with \"$default\""
echo "  demo.res is $type, opened by $default"

# The installed program in that system, under this machine's X server, on the demo result.
start_app /tmp/demo/demo.res
main=$(await_window "$MAIN_TITLE")
wait_for "$PATIENCE" logged "Frame shown" || fail "the demo is not shown"
logged "RESOURCE DIRECTORY: /usr/share/zelvar-reader" || fail "the resources are not found"
settle
read -r x y w h <<<"$(geometry "$main")"
import -window root -crop "${w}x$h+$x+$y" +repage "$place/shown.png"
[ "$(convert "$place/shown.png" -format "%[fx:standard_deviation > 0.05]" info:)" = 1 ] ||
    fail "the window is blank"
press "$main" ctrl+q
expect_exit 0
echo "  the installed viewer showed demo.res (Frame shown) and ended with status 0"
echo "clean install: PASS"
