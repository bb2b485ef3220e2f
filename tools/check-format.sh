#!/usr/bin/env bash
# check-format.sh [SOURCE_DIR]: fails when a C++ file of the project is not clang-format clean.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
find src tests bench tools -name '*.cpp' -o -name '*.h' | sort | xargs clang-format --dry-run -Werror
echo "every C++ file is clang-format clean"
