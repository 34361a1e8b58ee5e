#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (windows offscreen).
# Arguments go to ctest (for example: ./test.sh -R Inifile).
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
pakete_installieren
bauen
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
