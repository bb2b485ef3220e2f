#!/usr/bin/env bash
# Draws the program's icons and logos into resources/ and its desktop icons into desktop/icons/:
# white text and simple shapes on a transparent background, so they read well on the black,
# white-outlined buttons. Each icon is sized to sit inside the button that shows it at its own
# size.
set -euo pipefail
cd "$(dirname "$0")/.."

convert=/usr/bin/convert
fonts=/usr/share/fonts/truetype/liberation
bold=$fonts/LiberationSans-Bold.ttf
regular=$fonts/LiberationSans-Regular.ttf
icons=resources/Icons
logos=resources/Logos
mkdir -p "$icons" "$logos/PNG"

# Every file is written with -strip and without date chunks, so a rerun gives the same bytes.

# label FILE WIDTH HEIGHT POINTSIZE TEXT [OFFSET [GRAVITY [drawing options...]]]: the text is
# placed by gravity and offset, after the drawing options.
label() {
    local file=$1 size=$2x$3 points=$4 text=$5 offset=${6:-+0+0} gravity=${7:-center}
    shift $(($# < 7 ? $# : 7))
    "$convert" -size "$size" xc:none "$@" -font "$bold" -pointsize "$points" -fill white \
        -gravity "$gravity" -annotate "$offset" "$text" -strip \
        -define png:exclude-chunks=date,time "PNG32:$icons/$file"
}

# Wide tool-column buttons are 150 x 60 inside a one-pixel outline.
label open.png 140 52 20 "OPEN" +16+0 center \
    -fill none -stroke white -strokewidth 2 -draw "polyline 8,16 18,16 22,20 40,20 40,40 8,40 8,16" \
    -stroke none
label reset.png 140 52 20 "RESET VIEW"
label pdf.png 140 52 20 "PDF REPORT"
label profiler.png 140 52 20 "PROFILE"
label info.png 140 52 20 "DETAILS" +14+0 center \
    -fill none -stroke white -strokewidth 2 -draw "circle 18,26 18,14" -stroke none \
    -fill white -draw "rectangle 17,23 19,33" -draw "rectangle 17,18 19,20"
# The heat-map toggle is shown at 40 x 36: a colour scale and "ON" while on, a grey scale and
# "OFF" while off, so the two states differ at a glance.
heatmap() {
    local file=$1 text=$2 scale=$3
    "$convert" -size 40x36 xc:none \( -size 16x36 "gradient:$scale" -rotate -90 \) -geometry +2+2 \
        -composite -font "$bold" -pointsize 13 -fill white -gravity south -annotate +0+0 "$text" \
        -strip -define png:exclude-chunks=date,time "PNG32:$icons/$file"
}
heatmap hmOn.png "ON" "#2040ff-#ff3020"
heatmap hmOff.png "OFF" "#505050-#d0d0d0"

# The scale steppers are 30 x 40.
label minus.png 24 34 1 "" +0+0 center -fill white -draw "rectangle 4,15 19,18"
label plus.png 24 34 1 "" +0+0 center -fill white -draw "rectangle 4,15 19,18" \
    -draw "rectangle 10,9 13,24"

# The crop button is 70 x 82; in manual mode it shows "auto".
label crop.png 62 74 16 "CROP" +0+6 south \
    -fill none -stroke white -strokewidth 2 \
    -draw "polyline 18,6 18,42 50,42" -draw "polyline 10,14 44,14 44,50" -stroke none
label auto.png 62 74 16 "AUTO" +0+6 south \
    -fill none -stroke white -strokewidth 2 -draw "rectangle 14,10 48,40" -stroke none \
    -fill white -draw "polygon 24,36 31,16 38,36"

# The two buttons of an open profile share the row, 75 x 60 each.
label noProfile.png 67 52 15 "CLOSE"
label swapPins.png 67 52 15 "SWAP"
# Pin drag modes: one pin, or both pins as a pair.
label pinmode.png 67 52 15 "1 PIN"
label gridmode.png 67 52 15 "2 PINS"

# Mode icons of the settings controls.
label 3D.png 56 56 20 "3D"
label points.png 56 56 14 "POINTS"
label ico2d.png 56 56 20 "2D"
label ico3d.png 56 56 20 "3D"

# The band steppers of the settings window: 150 x 40 and 80 x 40.
label decrement.png 140 32 1 "" +0+0 center -fill white -draw "polygon 58,16 78,6 78,26"
label increment.png 70 32 1 "" +0+0 center -fill white -draw "polygon 45,16 25,6 25,26"

# The info/profile switch shows this while the profile is the panel it offers.
label ProfIco50.png 50 50 13 "PROF"

# The database pages. Their arrows are white triangles; the list arrows span the list's width.
shape() {
    local file=$1 size=$2
    shift 2
    "$convert" -size "$size" xc:none -fill white -stroke none "$@" -strip \
        -define png:exclude-chunks=date,time "PNG32:$icons/$file"
}
shape back_arrow.png 46x46 -draw "polygon 4,23 22,6 22,16 42,16 42,30 22,30 22,40"
shape proj_up.png 480x44 -draw "polygon 240,6 276,38 204,38"
shape proj_down.png 480x44 -draw "polygon 240,38 276,6 204,6"
shape tagup.png 50x130 -draw "polygon 25,40 45,80 5,80"
shape tagdown.png 50x130 -draw "polygon 25,90 45,50 5,50"
shape nav_up.png 30x235 -draw "polygon 15,95 28,130 2,130"
shape nav_down.png 30x235 -draw "polygon 15,140 28,105 2,105"
shape Up_arrow.png 40x40 -draw "polygon 20,3 36,19 26,19 26,37 14,37 14,19 4,19"
shape addtag.png 50x50 -fill none -stroke white -strokewidth 3 -draw "circle 25,25 25,4" \
    -stroke none -fill white -draw "rectangle 23,13 27,37" -draw "rectangle 13,23 37,27"
shape deltag.png 30x30 -fill none -stroke white -strokewidth 4 -draw "line 6,6 24,24" \
    -draw "line 24,6 6,24"
# A waste bin: lid, handle and body with three slots.
shape delete_schema.png 46x46 -draw "rectangle 8,9 38,12" -draw "rectangle 19,5 27,9" \
    -draw "polygon 11,15 35,15 32,42 14,42" -fill black -draw "rectangle 16,19 18,38" \
    -draw "rectangle 22,19 24,38" -draw "rectangle 28,19 30,38"

# The application's icon at SIZE pixels: a white-outlined black tile with a "Z". The window
# shows it at 48, which is also the desktop's smallest size; menus and file managers take the
# larger ones.
app_icon() {
    local size=$1 file=$2
    local stroke=$((size / 24)) corner=$((size / 6)) points=$((size * 34 / 48))
    local near=$((stroke / 2))
    local far=$((size - 1 - near))
    "$convert" -size "${size}x$size" xc:none -fill black -stroke white -strokewidth "$stroke" \
        -draw "roundrectangle $near,$near $far,$far $corner,$corner" -stroke none \
        -font "$bold" -pointsize "$points" -fill white -gravity center -annotate +0+0 "Z" \
        -strip -define png:exclude-chunks=date,time "PNG32:$file"
}
app_icon 48 "$icons/ZLVQico.png"
mkdir -p desktop/icons
for size in 128 256; do
    app_icon "$size" "desktop/icons/zelvar-reader-$size.png"
done

# Wordmarks.
wordmark() {
    local file=$1 size=$2 font=$3 points=$4 text=$5
    "$convert" -size "$size" xc:none -font "$font" -pointsize "$points" -fill white \
        -gravity center -annotate +0+0 "$text" -strip -define png:exclude-chunks=date,time "PNG32:$file"
}
wordmark "$logos/KQ-Logo-white.png" 1000x120 "$bold" 96 "Z E L V A R"
wordmark "$logos/KQ-Logo-white150-40.png" 150x40 "$bold" 26 "ZELVAR"
wordmark "$logos/Zelvar-RS-150x40px_REVERSED.png" 150x40 "$regular" 19 "Zelvar Reader"
"$convert" -size 760x260 xc:none -font "$bold" -pointsize 120 -fill white -gravity north \
    -annotate +0+10 "Zelvar" -font "$regular" -pointsize 56 -gravity south \
    -annotate +0+20 "Reader Software" -strip -define png:exclude-chunks=date,time \
    "PNG32:$logos/PNG/Zelvar-Reader-Software-REVERSED.png"
