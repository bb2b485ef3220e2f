# shellcheck shell=bash
# Shared steps of the report scripts, sourced after result_lib.sh.

# Number of the reports' pictures in the screenshot folder.
shots() { find "$SHOTS" -name '*.jpg' 2>/dev/null | wc -l; }

# drawn_640_by_400 LINE: the picture of a line of `pdfimages -list` is drawn 640 x 400 points
# (to the page's rounding of its pixels per inch), whatever its pixel size.
drawn_640_by_400() {
    awk '{ w = $4 * 72 / $13; h = $5 * 72 / $14
           exit !(w > 633.6 && w < 646.4 && h > 396 && h < 404) }' <<<"$1"
}
