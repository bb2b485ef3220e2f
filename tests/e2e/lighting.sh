#!/usr/bin/env bash
# The view lights the surface by its normals. A level result is drawn in one even grey; the two
# sides of a ridge hold the same heights, so the same heat-map colours, yet face the light
# differently and are drawn in two brightnesses.
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

# Pixel selections, in the screenshot's sRGB values: the level result's grey (the sky is bluish,
# the axes are black) and the heat map's colours from green through red, whose brightest channel
# is full before lighting.
grey='abs(r - g) < 0.02 && abs(g - b) < 0.02 && r > 0.3'
warm='b < 0.2 && max(r, g) > 0.3'

# mean IMAGE [OPERATIONS...]: the mean of the grey image after the operations.
mean() {
    "$convert" "$@" -format "%[fx:mean]" info:
}

# spread FILE SELECTION: prints the share of the middle of the view (where the surface lies,
# clear of the view's edges) that the selection takes, and the standard deviation of the
# brightest channel over it.
spread() {
    local bright=$WORK/bright.png share sum squares
    # One pass of the (slow) expression: the brightest channel where selected, else 0.
    "$convert" "$1" -crop 640x400+240+190 +repage -channel R -fx "$2 ? max(r, g) : 0" \
        -separate +channel "$bright"
    share=$(mean "$bright" -threshold 0)
    sum=$(mean "$bright")
    squares=$(mean "$bright" -evaluate pow 2)
    awk -v n="$share" -v s="$sum" -v q="$squares" 'BEGIN {
        if (n == 0) { print 0, 0; exit }
        m = s / n; v = q / n - m * m
        print n, sqrt(v > 0 ? v : 0) }'
}

# shade RESULT SELECTION: opens the result from the command line and sets SPREAD to the spread of
# brightness over the selected pixels once the view has settled.
shade() {
    local main share
    start_app "$RESULTS/$1"
    main=$(await_window "$MAIN_TITLE")
    settled_shot "$WORK/$1.png"
    read -r share SPREAD <<<"$(spread "$WORK/$1.png" "$2")"
    awk -v share="$share" 'BEGIN { exit !(share > 0.01) }' || fail "$1 is not shown"
    press "$main" ctrl+q
    expect_exit 0
}

shade flat.res "$grey"
awk -v s="$SPREAD" 'BEGIN { exit !(s < 0.01) }' ||
    fail "the level result is shaded unevenly (spread $SPREAD)"
shade ridge.res "$warm"
awk -v s="$SPREAD" 'BEGIN { exit !(s > 0.03) }' ||
    fail "the sides of the ridge are shaded alike (spread $SPREAD)"
echo PASS
