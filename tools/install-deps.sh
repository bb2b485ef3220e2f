#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config ninja-build clang libclang-rt-14-dev
    libfltk1.3-dev fluid libglew-dev libglm-dev libfreetype-dev libfftw3-dev libhpdf-dev
    libsqlite3-dev libpq-dev postgresql libbullet-dev libpng-dev libjpeg-dev zlib1g-dev libgtest-dev
    libbenchmark-dev xvfb libgl1-mesa-dri mesa-utils x11-apps x11-utils imagemagick xdotool
    poppler-utils fonts-liberation xclip sqlite3 python3-numpy graphviz
    desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin libxml2-utils dpkg-dev file gwyddion)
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
