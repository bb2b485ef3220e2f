#!/usr/bin/env bash
# The progress lines on standard output, in order, along the main paths: a result opened from the
# command line, another opened through the chooser, the heat map switched off for the folder's
# camera image, and a copy saved. Each path's lines are a table; other lines may stand between
# them.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

CAMERA=$WORK/camera
mkdir -p "$CAMERA" "$WORK/copies"
cp "$RESULTS/slope.res" "$RESULTS/ramp.res" "$CAMERA"
"$convert" -size 384x288 xc:magenta -type TrueColor "BMP3:$CAMERA/captured_white.bmp"

# The lines of reading and checking NAME, and of the view taking it.
read_lines() {
    printf '%s\n' ">>(resFile) -- File updated: $1" "(resFile) -- File version: 4" \
        "Size of Res Head 4: 256" "Width: 384" "Height: 288" "(resFile) - Num Type: -7" \
        "WIDTH: 384" "HEIGHT: 288" "HEADERSIZE: 256" "fileSize: *" "Updating Res File..." \
        "Updating Profile Res File..." "Updating Autoscaling..." "PATH TO FOLDER: $2"
}

# The lines of one model rebuild; AS is "Setting AS..." unless the scale is set by hand, COLOURS
# the lines of the colouring.
rebuild_lines() {
    printf '%s\n' "Binding Model Data..." "Setting Model Values..." "Setting Mean..." \
        "Setting Variance..." "Setting SD..." "$@" "Finished setting Values..." \
        "Model Setting calculation time -- *" "Setting Vertex Normals..." \
        "Vertex Normal calculation time -- *" "Binding Vertex Array... " \
        "Binding Model VBO Buffer" "Binding Model Color Buffer" "Binding Model Normal Buffer" \
        "Model Binding Time: *" "Drawing Triangles..." "Drawing Time: *"
}
extremes_lines() {
    printf '%s\n' "Non-Detailed Rendering" "True Min: *" "True Max: *" "zMin: *" "zMax: *" \
        "cropMin: *" "cropMax: *"
}
key_lines() { printf '%s\n' "BOUNDARIES: 6" "Drawing Time for HM Key: *"; }
scale_and_crop_lines() { printf '%s\n' "MAX SCALE: *" "cropMaxFormat:*" "CROP MAX: *"; }

# in_order FROM FILE: each line of FILE is found on the viewer's standard output from its line
# FROM on, after the one before it. A line ending in "*" stands for every line that begins with
# what comes before the "*"; any other must match whole.
in_order() {
    local missing
    missing=$(awk -v from="$1" '
        NR == FNR { want[++n] = $0; next }
        FNR < from || i > n { next }
        {
            w = want[i]
            if (substr(w, length(w)) == "*") {
                hit = index($0, substr(w, 1, length(w) - 1)) == 1
            } else {
                hit = $0 == w
            }
            if (hit) i++
        }
        BEGIN { i = 1 }
        END { if (i <= n) print want[i] }' "$2" "$WORK/out")
    [ -z "$missing" ] || fail "$(basename "$2"): \"$missing\" missing or out of order"
}

next_line() { echo $(($(wc -l <"$WORK/out") + 1)); }

# The command line: the open runs before the main window is shown, so the view draws afterwards.
{
    printf '%s\n' "EXE DIRECTORY: *" "Set-up display variables" "ARGV0:*" \
        "ARGV: $CAMERA/slope.res" "Open Button Clicked" "Copying Filename" \
        "(ChooseFile) - Filename to open: $CAMERA/slope.res"
    read_lines "$CAMERA/slope.res" "$CAMERA"
    printf '%s\n' "Found Filename: captured_white.bmp"
    scale_and_crop_lines
    printf '%s\n' "Initializing GLEW" "GENERATING BUFFERS......" "Compiling shader : ModelVS" \
        "Compiling shader : ModelFS" "Linking program" "Compiling shader : KeyVS" \
        "Compiling shader : KeyFS" "Linking program" "Compiling shader : TextVS" \
        "Compiling shader : TextFS" "Linking program" "Buffer Generation Time: *" \
        "Compiling shader : PIN/GRIDVS" "Compiling shader : PIN/GRIDFS" "Linking program" \
        "SIZEOF XYZ AXIS array : 432"
    rebuild_lines "Setting AS..." "$(extremes_lines)"
    key_lines
} >"$WORK/command_line"

# The chooser: the view draws the result at once, before the scale and the crop are shown.
{
    printf '%s\n' "Open Button Clicked" "(ChooseFile) - Filename to open: $CAMERA/ramp.res"
    read_lines "$CAMERA/ramp.res" "$CAMERA"
    printf '%s\n' "Found Filename: captured_white.bmp"
    rebuild_lines "Setting AS..." "$(extremes_lines)"
    key_lines
    scale_and_crop_lines
} >"$WORK/chooser"

# The heat map off: the camera image colours the surface at a scale set by hand.
{
    rebuild_lines "$(extremes_lines)" "Chosen Bitmap: $CAMERA/captured_white.bmp" \
        "BM Width: 384" "BM Height: 288" "BPP: 24" "BMP ARRAY 8" "RES WIDTH 384"
} >"$WORK/heat_map_off"

{
    printf '%s\n' "Updated DIRECTORY IS: *" \
        "filename to save as: $WORK/copies/copy.resdestination: $WORK/copies/copy.res" \
        "source: $CAMERA/ramp.res"
} >"$WORK/save_copy"

start_app "$CAMERA/slope.res"
main=$(await_window "$MAIN_TITLE")
settle
in_order 1 "$WORK/command_line"

from=$(next_line)
press "$main" ctrl+o
choose "$CAMERA/ramp.res"
settle
in_order "$from" "$WORK/chooser"

from=$(next_line)
click "$main" "${HEAT_MAP[@]}"
settle
in_order "$from" "$WORK/heat_map_off"

from=$(next_line)
press "$main" ctrl+s
choose "$WORK/copies/copy"
settle
in_order "$from" "$WORK/save_copy"

press "$main" ctrl+q
expect_exit 0
echo PASS
