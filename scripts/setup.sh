#!/usr/bin/env bash
# Installs everything the build, the tests and the station need, from Debian's packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc qt6-charts-dev libqt6opengl6-dev
  libsqlite3-dev unixodbc unixodbc-dev odbcinst tdsodbc libsqliteodbc
  libicu-dev libcurl4-openssl-dev libxlsxwriter-dev zlib1g-dev libdeflate-dev libcups2-dev cups-daemon cups-client
  libgtest-dev libgmock-dev libbenchmark-dev python3-pyftpdlib
  xvfb xauth fonts-dejavu-core poppler-utils
  gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
