#!/usr/bin/env bash
# Builds the station and starts it on the embedded database, with demo data
# in a program folder of its own (build/station).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DKB_BUILD_TESTS=OFF
program_dir="$PWD/build/station"
mkdir -p "$program_dir"
export KARTBAS_PROGRAM_DIR="$program_dir"
# The first run makes the demo hotel; later runs keep what the station wrote.
# The command-line program logs in as the supervisor S, whom the first login
# of a fresh database makes without a password (KARTBAS_USER and
# KARTBAS_PASSWORD choose another).
cli=(build/bin/kartbas-cli --user "${KARTBAS_USER:-S}")
export KARTBAS_PASSWORD="${KARTBAS_PASSWORD:-}"
rooms=$("${cli[@]}" sql "SELECT COUNT(*) AS N FROM ODALAR" 2>/dev/null | tail -n 1 || true)
if [ "${rooms:-0}" = "0" ]; then
  "${cli[@]}" demo-db
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; starting the station on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a build/bin/kartbas "$@"
fi
exec build/bin/kartbas "$@"
