#!/usr/bin/env bash
# Builds the encoder library btlock57L.dll and its frame protocol for Windows
# with Debian's MinGW-w64 cross compiler, and checks that the DLL exports the
# entries under their plain names. The library is free of Qt, so this takes seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=x86_64-w64-mingw32-g++
objdump=x86_64-w64-mingw32-objdump
command -v "$cxx" > /dev/null || bash scripts/setup.sh
out=build-windows
mkdir -p "$out"
flags=(-std=c++20 -O2 -Wall -Wextra -Werror -Isrc)

"$cxx" "${flags[@]}" -shared -static -o "$out/btlock57L.dll" \
  src/encoder/btlock57L.cpp src/encoder/CardArguments.cpp src/encoder/LibraryLocation.cpp \
  src/encoder/serial/SerialPortWin32.cpp src/encoder/serial/EncoderLink.cpp \
  src/encoder/serial/IniLookup.cpp src/encoder/serial/PortSettings.cpp \
  src/encoder/protocol/Crc16.cpp src/encoder/protocol/Frame.cpp src/encoder/protocol/Messages.cpp \
  src/encoder/btlock57L.def

exports=$("$objdump" -p "$out/btlock57L.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p')
for entry in Write_Guest_Card Read_Guest_Card Reader_Alarm Write_Guest_PowerSwitch Erase_Guest_Card; do
  if ! grep -qE "\] ${entry}\$" <<< "$exports"; then
    echo "btlock57L.dll does not export ${entry}" >&2
    exit 1
  fi
done
echo "Built $out/btlock57L.dll with the five entries."
