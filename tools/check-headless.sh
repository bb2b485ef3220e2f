#!/usr/bin/env bash
# check-headless.sh BUILD_DIR: fails when an object file of a headless library (listed by the
# configuration in BUILD_DIR/headless-targets.txt) was compiled with a toolkit or GL header,
# directly or through another header. Reads the header dependencies that Ninja recorded.
set -euo pipefail
build=$1
targets=$(tr '\n' ' ' <"$build/headless-targets.txt")
ninja -C "$build" -t deps | awk -v targets="$targets" '
    BEGIN { n = split(targets, list, " "); for (i = 1; i <= n; ++i) headless["/" list[i] ".dir/"] = 1 }
    /^[^ \t]/ {
        object = $1; sub(/:$/, "", object); checked = 0
        for (dir in headless) if (index(object, dir)) checked = 1
        next
    }
    checked && ($1 ~ /\/FL\// || $1 ~ /\/GL\// || $1 ~ /\/glew/) {
        print object " includes " $1; bad = 1
    }
    END {
        if (bad) { print "headless libraries must not include toolkit or GL headers"; exit 1 }
    }'
echo "headless libraries include no toolkit or GL header: $targets"
