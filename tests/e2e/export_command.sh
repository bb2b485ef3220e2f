#!/usr/bin/env bash
# zelvar-reader --export OUT FILE, --help and --version without a display. The export of a
# result with holes and non-square pixels, in each format its name's extension chooses (in any
# letter case), is read back on its own by tests/reference/read_exports.py with numpy; an export
# writes nothing on standard output. A result that cannot be read, a name whose extension names
# no format and a destination that cannot be written each get the reason on standard error, a
# non-zero status and no file written; a file that was there stays as it was. Refused too: a
# pixel size that is not a positive number, a symbolic link at OUT, a file the user may not write
# (a read-only one, one of another user); a file of another user that root replaces keeps its
# owner and permissions. The free viewer of
# the .gsf format opens the export as one of its own files: its thumbnailer draws it with the
# result's size, extent, holes and heights.
# shellcheck source=tests/e2e/command_lib.sh
source "$(dirname "$0")/command_lib.sh"

PYTHON=$3
READER=$4
THUMBNAIL_CHECK=$5

# run EXPECTED_STATUS ARGS...: the viewer's exit status must be EXPECTED_STATUS.
run() {
    local expected=$1 status=0
    shift
    "$APP" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
    [ "$status" -eq "$expected" ] || fail "exit status $status of $*, expected $expected"
}
no_output() { [ ! -s "$WORK/out" ] || fail "standard output of $*"; }
said() { [ "$(cat "$WORK/err")" = "$1" ] || fail "standard error is not \"$1\""; }
# A command line the program cannot use: the reason, then the usage, on standard error alone.
refused() {
    run 2 "$@"
    no_output "$*"
    [ "$(head -n 1 "$WORK/err")" = "$REASON" ] || fail "$* is not refused with \"$REASON\""
    grep -q -x "Usage: zelvar-reader \[FILE\]" "$WORK/err" || fail "no usage after $*"
}

for name in holes.gsf holes.csv holes.npy upper.GSF upper.Csv upper.NPY; do
    run 0 --export "$name" holes.res
    no_output "--export $name"
    [ ! -s "$WORK/err" ] || fail "standard error of --export $name"
done
"$PYTHON" "$READER" holes.res holes.gsf holes.csv holes.npy upper.GSF upper.Csv upper.NPY ||
    fail "the exports do not hold the result's grid"
gwyddion-thumbnailer gnome2 128 holes.gsf thumbnail.png >"$WORK/out" 2>"$WORK/err" ||
    fail "the free viewer cannot open the .gsf export"
"$PYTHON" "$THUMBNAIL_CHECK" holes.res thumbnail.png || fail "the free viewer reads another grid"
# The 16-bit samples, scaled as the reader scales them.
run 0 --export slope16.npy slope16.res
"$PYTHON" "$READER" slope16.res slope16.npy || fail "the 16-bit export differs"

# What cannot be done leaves no file, and a file that was there as it was.
run 1 --export bad.npy truncated.res
said "truncated.res: Invalid file: Its grid of 384 x 288 64-bit samples needs 884736 bytes after the header; the file has 442368."
run 1 --export bad.npy missing.res
said "missing.res: cannot be opened"
[ ! -e bad.npy ] || fail "a file was written for a result that cannot be read"
run 2 --export heights.txt holes.res
said "heights.txt: unknown format: the name must end in .gsf, .csv or .npy"
run 2 --export heights holes.res
said "heights: unknown format: the name must end in .gsf, .csv or .npy"
[ ! -e heights.txt ] && [ ! -e heights ] || fail "a file was written without a format"
mkdir folder.csv
run 1 --export folder.csv holes.res
said "folder.csv: Is a directory"
printf kept >kept.gsf
mkfifo fifo.gsf
run 1 --export fifo.gsf holes.res
said "fifo.gsf: Not a regular file"
run 0 --export kept.gsf holes.res
"$PYTHON" "$READER" holes.res kept.gsf || fail "an existing file was not replaced whole"

# A pixel size that is not a positive number gives no extent: refused, naming the size.
run 1 --export pixel.gsf pixel-nan.res
said "pixel.gsf: impossible pixel size along x: nan mm"
run 1 --export pixel.csv pixel-zero.res
said "pixel.csv: impossible pixel size along y: 0 mm"
run 1 --export pixel.npy pixel-negative.res
said "pixel.npy: impossible pixel size along x: -0.003 mm"
[ ! -e pixel.gsf ] && [ ! -e pixel.csv ] && [ ! -e pixel.npy ] ||
    fail "a file was written for an impossible pixel size"

# A write beyond the file-size limit fails as on a full disk: the file that was there stays.
printf kept >kept.csv
status=0
(
    ulimit -f 1
    exec "$APP" --export kept.csv holes.res
) >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status beyond the file-size limit"
said "kept.csv: File too large"
[ "$(cat kept.csv)" = kept ] || fail "the file was changed by an export beyond the file-size limit"

# A symbolic link planted at OUT is refused, whatever it points to; the file it points to stays.
printf secret >target.csv
chmod 600 target.csv
ln -s target.csv link.csv
ln -s absent.npy dangling.npy
run 1 --export link.csv holes.res
said "link.csv: Is a symbolic link"
run 1 --export dangling.npy holes.res
said "dangling.npy: Is a symbolic link"
[ "$(cat target.csv)" = secret ] && [ "$(stat -c %a target.csv)" = 600 ] && [ -L link.csv ] &&
    [ ! -e absent.npy ] || fail "a link was followed"

# Files the user may not write, in a folder the user may write, are refused and stay as they
# were; a file of another user that root replaces keeps its owner and permissions. As root the
# user is nobody, for whom the files of root are another user's.
if [ "$(id -u)" -eq 0 ]; then
    nobody=65534
    chmod 755 "$WORK" "$WORK/results"
    mkdir -m 777 shared
    printf mine >shared/read-only.csv
    chown "$nobody:$nobody" shared/read-only.csv
    chmod 444 shared/read-only.csv
    printf root >shared/root.csv
    printf root >shared/root-open.csv
    chmod 666 shared/root-open.csv
    for refused in "read-only.csv: Permission denied" "root.csv: Permission denied" \
        "root-open.csv: Owned by another user"; do
        name=${refused%%:*}
        status=0
        setpriv --reuid="$nobody" --regid="$nobody" --clear-groups \
            "$APP" --export "shared/$name" holes.res >"$WORK/out" 2>"$WORK/err" || status=$?
        [ "$status" -eq 1 ] || fail "exit status $status for $name of another user"
        said "shared/$refused"
    done
    [ "$(cat shared/read-only.csv)" = mine ] && [ "$(cat shared/root.csv)" = root ] &&
        [ "$(cat shared/root-open.csv)" = root ] || fail "a file the user may not write changed"
    [ "$(stat -c '%u %a' shared/read-only.csv shared/root-open.csv)" = "$nobody 444
0 666" ] || fail "the owner or the permissions changed"
    [ "$(LC_ALL=C ls shared)" = "read-only.csv
root-open.csv
root.csv" ] || fail "files were left in the folder: $(ls shared)"

    printf theirs >theirs.npy
    chown "$nobody:$nobody" theirs.npy
    chmod 640 theirs.npy
    run 0 --export theirs.npy holes.res
    "$PYTHON" "$READER" holes.res theirs.npy || fail "the file of another user was not replaced"
    [ "$(stat -c '%u %g %a' theirs.npy)" = "$nobody $nobody 640" ] ||
        fail "the owner or the permissions of the replaced file changed: $(stat -c '%u %g %a' theirs.npy)"
fi

while IFS='|' read -r REASON arguments; do
    read -r -a words <<<"$arguments"
    refused "${words[@]}"
done <<'CASES'
zelvar-reader: --export needs an output name and one file|--export only.npy
zelvar-reader: --export needs an output name and one file|--export only.npy holes.res slope.res
zelvar-reader: --export needs an output name and one file|--export
zelvar-reader: --stats and --export cannot be given together|--stats slope.res --export out.npy holes.res
zelvar-reader: unknown option --bogus|--bogus
zelvar-reader: unknown option -x.res|slope.res -x.res
zelvar-reader: unknown option --width|--stats slope.res --width
CASES
# After "--" a name that starts with "-" is a file's.
cp slope.res ./-x.res
run 0 --stats -- -x.res
grep -q "^-x.res,384,288," "$WORK/out" || fail "the file -x.res is not read after --"

# --help: the usage, one line per way to call the program.
run 0 --help
[ ! -s "$WORK/err" ] || fail "standard error of --help"
for call in "[FILE]" "--stats FILE..." "--export OUT FILE" "--help" "--version"; do
    grep -q -F -x -e "Usage: zelvar-reader $call" -e "       zelvar-reader $call" "$WORK/out" ||
        fail "no usage line for $call"
done

run 0 -h
cmp -s "$WORK/out" <("$APP" --help) || fail "-h is not --help"

# --version: the program's version, then each library with the version it has on this machine.
run 0 --version
[ ! -s "$WORK/err" ] || fail "standard error of --version"
grep -q -x -E "zelvar-reader [0-9]+(\.[0-9]+)+" <(head -n 1 "$WORK/out") || fail "no version line"
for library in "FLTK $(fltk-config --version)" "FFTW $(pkg-config --modversion fftw3)" \
    "SQLite $(pkg-config --modversion sqlite3)" "libpng $(pkg-config --modversion libpng)" \
    "zlib $(pkg-config --modversion zlib)" "libjpeg-turbo $(pkg-config --modversion libjpeg)" \
    "libHaru 2.3.0" "FreeType" "Bullet" "GLEW $(pkg-config --modversion glew)"; do
    grep -q -E "^$library( |$)" "$WORK/out" || fail "no line \"$library\""
done
run 0 -V
cmp -s "$WORK/out" <("$APP" --version) || fail "-V is not --version"
echo PASS
