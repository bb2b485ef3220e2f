#!/usr/bin/env bash
# Installs the Debian packages one of the project's tasks needs, when any is missing.
#
#   tools/install-deps.sh build   what building, running and packaging the viewer need
#                                 (./run.sh, ./package.sh)
#   tools/install-deps.sh test    that, and what the tests and benchmarks need (./test.sh,
#                                 ./bench.sh): clang and its sanitizer runtime, the test
#                                 frameworks, the X server and the tools that drive and read the
#                                 program, the PostgreSQL server, the free viewer that judges
#                                 the exports, graphviz
set -euo pipefail
build_packages=(build-essential cmake pkg-config ninja-build
    libfltk1.3-dev fluid libglew-dev libglm-dev libfreetype-dev libfftw3-dev libhpdf-dev
    libsqlite3-dev libpq-dev libbullet-dev libpng-dev libjpeg-dev zlib1g-dev
    libgl1-mesa-dri fonts-liberation dpkg-dev file)
test_packages=(clang libclang-rt-14-dev libgtest-dev libbenchmark-dev postgresql
    xvfb mesa-utils x11-apps x11-utils imagemagick xdotool poppler-utils xclip sqlite3
    python3-numpy graphviz desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin
    libxml2-utils gwyddion)

case ${1:-} in
build) packages=("${build_packages[@]}") ;;
test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 build|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
