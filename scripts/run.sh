#!/usr/bin/env bash
# Builds the station and starts it on the embedded database, with demo data
# in a program folder of its own (build/station) and a simulated card encoder
# attached, so that a card can be written and read at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DKB_BUILD_TESTS=OFF
program_dir="$PWD/build/station"
mkdir -p "$program_dir"
export KARTBAS_PROGRAM_DIR="$program_dir"
# The supervisor S, whom the first login of a fresh database makes without a
# password; the station's login offers the code (KARTBAS_USER and
# KARTBAS_PASSWORD choose another user).
export KARTBAS_USER="${KARTBAS_USER:-S}"
export KARTBAS_PASSWORD="${KARTBAS_PASSWORD:-}"
cli=(build/bin/kartbas-cli --user "$KARTBAS_USER")

# The first run makes the demo hotel (every room with its lock number); later
# runs keep what the station wrote.
rooms=$("${cli[@]}" sql "SELECT COUNT(*) AS N FROM ODALAR" 2>/dev/null | tail -n 1 || true)
if [ "${rooms:-0}" = "0" ]; then
  "${cli[@]}" demo-db
fi

# The simulated encoder, on the port the station's parameter names; it stops with the station.
mkdir -p "$program_dir/cards"
emulator_out="$program_dir/encoder-emulator.out"
build/bin/encoder-emulator --dir "$program_dir/cards" > "$emulator_out" &
emulator_pid=$!
trap 'kill "$emulator_pid" 2>/dev/null || true; wait "$emulator_pid" 2>/dev/null || true' EXIT
device=""
for _ in $(seq 100); do
  device=$(sed -n 's/^PORT //p' "$emulator_out" | head -n 1)
  [ -n "$device" ] && break
  kill -0 "$emulator_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$device" ]; then
  echo "The encoder emulator did not start:" >&2
  cat "$emulator_out" >&2
  exit 1
fi
port=$("${cli[@]}" param get KapiKart "Seriport Numarasi (1:COM1 2:COM2)" 1 | tail -n 1)
[[ "$port" =~ ^[0-9]+$ ]] || port=1
export "BTLOCK_PORT_$port=$device"
echo "Encoder emulator on $device (port $port), cards in $program_dir/cards." >&2

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; starting the station on a virtual screen (xvfb-run)." >&2
  xvfb-run -a build/bin/kartbas "$@"
else
  build/bin/kartbas "$@"
fi
