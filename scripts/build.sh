#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (ccache keeps rebuilds quick).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > build-configure.log 2>&1 \
  || { cat build-configure.log; exit 1; }
cmake --build build --parallel "$(nproc)"
