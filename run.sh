#!/bin/bash
# Installs what the game needs and is missing, builds the game into build/ and starts it; the
# tests and their tools are ./test.sh's.  Arguments are passed to the game (for example:
# ./run.sh -m to play without music).
cd "$(dirname "$0")" || exit 1
. ./scripts_common.sh
install_packages "$GAME_PACKAGES"
build_game_only
exec ./build/veldran "$@"
