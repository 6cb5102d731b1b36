#!/bin/bash
# Installs what is missing, builds the game and runs every test; non-zero on any failure.
cd "$(dirname "$0")" || exit 1
. ./scripts_common.sh
install_packages
build_game
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs"
