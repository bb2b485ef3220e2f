#!/usr/bin/env bash
# zelvar-reader --export OUT FILE, --help and --version without a display. The export of a
# result with holes and non-square pixels, in each format its name's extension chooses (in any
# letter case), is read back on its own by tests/reference/read_exports.py with numpy; an export
# writes nothing on standard output. A result that cannot be read, a name whose extension names
# no format and a destination that cannot be written each get the reason on standard error, a
# non-zero status and no file written; a file that was there stays as it was. The free viewer of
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
said "truncated.res: Invalid file"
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
