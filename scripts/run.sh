#!/usr/bin/env bash
# Builds the station and starts it on the embedded database, with demo data
# in a program folder of its own (build/station).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DKB_BUILD_TESTS=OFF
program_dir="$PWD/build/station"
mkdir -p "$program_dir"
export KARTBAS_PROGRAM_DIR="$program_dir"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; starting the station on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a build/bin/kartbas "$@"
fi
exec build/bin/kartbas "$@"
