#!/bin/sh
# Runs one test executable in a scratch home so that no test reads or writes
# the real user's settings, data or autostart entries.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vistrella-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export TMPDIR="$scratch"
# The program's update check asks this address instead of the update server (nothing listens).
export VISTRELLA_UPDATE_URL="http://127.0.0.1:1/update/test.log"
"$@"
