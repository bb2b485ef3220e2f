#!/usr/bin/env bash
# package_test.sh CPACK BUILD: builds the Debian package of the build folder's install tree, as
# ./package.sh does for the Release build, into a folder of its own, and inspects it: its name
# and version, dependencies computed from the program's shared libraries, and the files a
# desktop needs: the program on the PATH, its resources, the menu entry, the icons and the MIME
# type.
set -euo pipefail
CPACK=$1
BUILD=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
packages=("$work"/zelvar-reader_*.deb)
[ -f "${packages[0]}" ] || fail "no package: $(ls "$work")"
[ ${#packages[@]} -eq 1 ] || fail "more than one package: ${packages[*]}"
deb=${packages[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zelvar-reader ] || fail "package name $(field Package)"
[ -n "$(field Version)" ] || fail "no version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong architecture"
dpkg-deb -I "$deb" >"$work/info" || fail "dpkg-deb -I failed"
grep -q "^ Depends: " "$work/info" || fail "no dependencies: $(cat "$work/info")"
# Computed from the libraries: each with the lowest version that has the symbols used.
depends=$(field Depends)
for library in libc6 libstdc++6 libfltk1.3 libfltk-gl1.3 libglew2.2 libfreetype6 libfftw3-double3 \
    libhpdf-2.3.0 libsqlite3-0 libpng16-16 libjpeg62-turbo; do
    [[ ", $depends" == *", $library (>= "* ]] ||
        fail "$library is not a computed dependency: $depends"
done

dpkg-deb -c "$deb" >"$work/listing"
awk '{print $NF}' "$work/listing" >"$work/contents"
for file in ./usr/bin/zelvar-reader ./usr/share/applications/zelvar-reader.desktop \
    ./usr/share/man/man1/zelvar-reader.1.gz \
    ./usr/share/mime/packages/zelvar-reader.xml \
    ./usr/share/icons/hicolor/48x48/apps/zelvar-reader.png \
    ./usr/share/icons/hicolor/128x128/apps/zelvar-reader.png \
    ./usr/share/icons/hicolor/256x256/apps/zelvar-reader.png \
    ./usr/share/zelvar-reader/resources/Fonts/arial.ttf \
    ./usr/share/zelvar-reader/resources/Icons/open.png \
    ./usr/share/zelvar-reader/resources/Logos/KQ-Logo-white.png; do
    grep -qxF "$file" "$work/contents" || fail "$file is not in the package"
done
# The documents Debian asks of every package: the licences and the changelog, compressed, of
# this version; the menu entry in one main category.
grep -qxF ./usr/share/doc/zelvar-reader/copyright "$work/contents" || fail "no copyright file"
mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
doc=$work/tree/usr/share/doc/zelvar-reader
grep -q "^Files: \*$" "$doc/copyright" || fail "the copyright file names no licence for the program"
changelog=$(gzip -dc "$doc/changelog.Debian.gz") || fail "no compressed Debian changelog"
[[ "$changelog" == "zelvar-reader ($(field Version)) "* ]] ||
    fail "the changelog is not of this version: ${changelog%%$'\n'*}"
desktop-file-validate "$work/tree/usr/share/applications/zelvar-reader.desktop" \
    >"$work/validate.log" 2>&1 || fail "$(cat "$work/validate.log")"
[ ! -s "$work/validate.log" ] || fail "the menu entry is not clean: $(cat "$work/validate.log")"

# The program is executable; nothing lands outside /usr.
grep -q '^-rwxr-xr-x .* ./usr/bin/zelvar-reader$' "$work/listing" || fail "not executable"
grep -v '^\./usr/' "$work/contents" | grep -vx '\./' && fail "files outside /usr"
echo PASS
