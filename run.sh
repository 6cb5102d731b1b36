#!/bin/bash
# Installs what is missing, builds the game into build/ and starts it.
# Arguments are passed to the game (for example: ./run.sh -m to play without music).
cd "$(dirname "$0")" || exit 1
. ./scripts_common.sh
install_packages
build_game
exec ./build/veldran "$@"
