#!/usr/bin/env bash
# first_frame.sh BUILD_DIR SUMMARY_FILE GRIDS_DIR, run under an X server (bench.sh gives it an
# Xvfb), GRIDS_DIR written by write-frame-grids: starts the viewer on a result named on the command
# line and times it from its start to the first full frame of the surface on the screen (the
# "Frame shown" line it writes after each frame of the view, here the one after the surface's
# "Drawing Time:" line, or, when the first picture was a coarse mesh shown while the full one was
# made, the next), for the demo panel at the instrument's full size (2064 x 1544) and for a 2 x 2
# result, nine runs each, and to the first picture of the 8192 x 8192 result, nine runs. On a virtual machine the same draw
# of the large mesh takes one of two speeds about a third apart, which one changing within
# seconds, so a start's first frame and its warm frame may be drawn at different speeds; nine
# starts keep a few such starts from deciding the medians. A start of each goes first and is not
# counted.
# After the large result's first frame it turns the wheel over the view once and times that warm
# frame (the camera moves, nothing is rebuilt). Prints the first frame's stages from the viewer's
# timing lines, and appends to SUMMARY_FILE:
#   ratio first_frame_vs_floor: large first frame / (2 x 2 first frame + warm large frame)
#   ratio peak_memory_vs_floor: peak resident memory at the large first frame / (bytes of its GL
#     vertex and index buffers + bytes of its height grid + resident memory of the viewer showing
#     the 2 x 2 result)
#   ratio huge_pages_vs_none: large first frame / the same without transparent huge pages
#   ratio first_picture_vs_floor: the 8192 x 8192 result's first picture (its coarse mesh) / the
#     2 x 2 result's first frame
# Last it opens, once each, an 8192 x 8192 16-bit result, whose full mesh fits (drawn with every
# point: at most 6 GB of peak memory), and a 24000 x 24000 one, whose full mesh (27 GB) does not
# fit in a 24 GB machine (drawn at the step the viewer writes as "Mesh drawn at 1:k": at most
# 7 GB), turns each once, prints their first frame's time, warm frame's, step and peak memory
# beside those targets, and appends:
#   ratio peak_memory_8k_full_vs_floor: its peak / (bytes of its GL buffers at the step drawn +
#     bytes of its height grid + resident memory of the viewer showing the 2 x 2 result)
#   ratio peak_memory_24k_decimated_vs_floor: the same for the 24000 x 24000 result
set -euo pipefail
# shellcheck source=bench/viewer_lib.sh
source "$(dirname "$0")/viewer_lib.sh"
runs=9

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
width=2064
height=1544

# one_run FILE [warm|nothp|picture]: prints "FIRST_US PEAK_KB RESIDENT_KB [WARM_US LAST_PEAK_KB]"
# of one start of the viewer, the peak at its first full frame; warm also times a warm frame and
# gives the peak after it, nothp runs it without transparent huge pages, picture prints only the
# time to the first picture.
one_run() {
    local start first peak resident warm="" last="" id launcher=()
    [ "${2:-}" = nothp ] && launcher=("$build/bench/without-huge-pages")
    start=$(now_us)
    start_viewer "$1" "${launcher[@]}"
    # The window may show frames before the result is drawn; the one that counts follows the
    # surface's draw.
    read_first_picture
    if [ "${2:-}" = picture ]; then
        echo $(($(now_us) - start))
        stop_viewer
        rm -f "$log"
        return
    fi
    read_first_full_frame
    first=$(($(now_us) - start))
    peak=$(kb_of VmHWM "$pid")
    resident=$(kb_of VmRSS "$pid")
    if [ "${2:-}" = warm ]; then
        id=$(xdotool search --onlyvisible --name "^TestOPGL$" | head -n 1)
        [ -n "$id" ] || id=$(xdotool search --onlyvisible --name "^Zelvar Reader Software$" | head -n 1)
        start=$(now_us)
        xdotool mousemove --window "$id" 300 300 click 5
        read_until "Frame shown"
        # A slow full frame makes the viewer draw a coarser mesh while the surface moves; the
        # warm frame that counts is then the full one drawn after the motion.
        if grep -q "^Moving frame at " "$log"; then
            read_until "Motion ended"
            start=$(now_us)
            read_until "Frame shown"
        fi
        warm=$(($(now_us) - start))
        last=$(kb_of VmHWM "$pid")
    fi
    stop_viewer
    [ "${2:-}" = warm ] && cp "$log" "$logs/$(basename "$1" .res).log"
    rm -f "$log"
    echo "$first $peak $resident $warm $last"
}

median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

# One start of each result first, not counted: the first start after the grids were written ran
# slower than the rest in every run of this script, and it would always have been a large one.
one_run "$grids/full.res" >/dev/null
one_run "$grids/tiny.res" >/dev/null

large_first=() large_peak=() large_warm=() tiny_first=() tiny_resident=() plain_first=()
g8k_picture=()
for _ in $(seq "$runs"); do
    read -r first peak _ warm <<<"$(one_run "$grids/full.res" warm)"
    large_first+=("$first") large_peak+=("$peak") large_warm+=("$warm")
    read -r first _ resident _ <<<"$(one_run "$grids/tiny.res")"
    tiny_first+=("$first") tiny_resident+=("$resident")
    read -r first _ _ _ <<<"$(one_run "$grids/full.res" nothp)"
    plain_first+=("$first")
    g8k_picture+=("$(one_run "$grids/g8k.res" picture)")
done

lf=$(printf '%s\n' "${large_first[@]}" | median)
lw=$(printf '%s\n' "${large_warm[@]}" | median)
lp=$(printf '%s\n' "${large_peak[@]}" | sort -n | tail -n 1)
tf=$(printf '%s\n' "${tiny_first[@]}" | median)
tr=$(printf '%s\n' "${tiny_resident[@]}" | median)
pf=$(printf '%s\n' "${plain_first[@]}" | median)
gp=$(printf '%s\n' "${g8k_picture[@]}" | median)

echo "first frame stages of the last large run (milliseconds):" >&2
for stage in "Read Time: " "Statistics Time: " "Buffer Store Time: " "Vertex Time: " \
    "Colour Time: " "Vertex Normal calculation time -- " "Drawing Time: "; do
    grep -m 1 -F "$stage" "$logs/full.log" | sed 's/^/    /' >&2 || true
done
awk -v lf="$lf" -v lw="$lw" -v tf="$tf" -v lp="$lp" -v tr="$tr" -v all="${large_first[*]}" 'BEGIN {
    printf "first_frame large %.0f ms median (runs:", lf / 1000
    n = split(all, t, " "); for (i = 1; i <= n; ++i) printf " %.0f", t[i] / 1000
    printf "), warm frame %.0f ms, 2 x 2 first frame %.0f ms\n", lw / 1000, tf / 1000
    printf "peak memory %.0f MB at the large first frame; 2 x 2 resident %.0f MB\n", lp / 1024, tr / 1024
}' >&2
awk -v pf="$pf" 'BEGIN { printf "first_frame large without huge pages %.0f ms\n", pf / 1000 }' >&2
awk -v gp="$gp" -v all="${g8k_picture[*]}" 'BEGIN {
    printf "first picture 8192 x 8192 %.0f ms median (runs:", gp / 1000
    n = split(all, t, " "); for (i = 1; i <= n; ++i) printf " %.0f", t[i] / 1000
    printf ")\n"
}' >&2
# side_run SIDE TARGET_GB RATIO_NAME: one start of the side x side 16-bit result, its figures on
# standard error and its "ratio" line on standard output.
side_run() {
    local side=$1 target=$2 ratio=$3 name first peak warm step
    name=g$(($1 / 1000))k
    read -r first _ _ warm peak <<<"$(one_run "$grids/$name.res" warm)"
    grep -m 1 -F "Drawing Time: " "$logs/$name.log" >/dev/null ||
        { echo "first_frame: the $side x $side result was not drawn" >&2; exit 1; }
    step=$(sed -n 's/^Mesh drawn at 1:\([0-9]*\)$/\1/p' "$logs/$name.log" | head -n 1)
    awk -v side="$side" -v step="${step:-1}" -v f="$first" -v p="$peak" -v w="$warm" \
        -v target="$target" -v tr="$tr" -v ratio="$ratio" 'BEGIN {
        n = step == 1 ? side : int((side - 2) / step) + 2
        # Positions, colours and normals, three floats per drawn point, and six 16-bit indices
        # per drawn cell (no drawn grid here is too wide for blocks of them).
        buffers = 3 * n * n * 3 * 4 + (n - 1) * (n - 1) * 6 * 2
        grid = side * side * 8
        printf "first_frame %d x %d 16-bit drawn at 1:%d, first frame %.0f ms, warm frame %.0f ms, ",
            side, side, step, f / 1000, w / 1000 > "/dev/stderr"
        printf "peak memory %.2f GB (target at most %d GB; buffers %.2f GB, grid %.2f GB)\n",
            p * 1024 / 1e9, target, buffers / 1e9, grid / 1e9 > "/dev/stderr"
        printf "ratio %s %.3g\n", ratio, p * 1024 / (buffers + grid + tr * 1024)
    }'
}
side_lines=$(side_run 8192 6 peak_memory_8k_full_vs_floor)
side_lines+=$'\n'$(side_run 24000 7 peak_memory_24k_decimated_vs_floor)

cells=$(((width - 1) * (height - 1)))
# Positions, colours and normals, three floats per grid point, and six 16-bit indices per cell
# (the grid is narrow enough for blocks of them).
buffers=$((3 * width * height * 3 * 4 + cells * 6 * 2))
grid=$((width * height * 8))
lines=$(awk -v lf="$lf" -v lw="$lw" -v tf="$tf" -v lp="$lp" -v tr="$tr" -v buffers="$buffers" \
    -v grid="$grid" -v pf="$pf" -v gp="$gp" 'BEGIN {
    printf "ratio first_frame_vs_floor %.3g\n", lf / (tf + lw)
    printf "ratio peak_memory_vs_floor %.3g\n", lp * 1024 / (buffers + grid + tr * 1024)
    printf "ratio huge_pages_vs_none %.3g\n", lf / pf
    printf "ratio first_picture_vs_floor %.3g\n", gp / tf
}')
lines+=$'\n'$side_lines
echo "$lines"
echo "$lines" >>"$summary"
