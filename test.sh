#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (windows offscreen).
# Arguments go to ctest (for example: ./test.sh -R Inifile).
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
pakete_installieren
bauen
export QT_QPA_PLATFORM=offscreen
# Every test makes a fresh program folder and database under TMPDIR: on a RAM disk their
# fsyncs cost nothing. A folder of this run's own, removed afterwards.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR="$(mktemp -d /dev/shm/brevolux-tests.XXXXXX)"
    export TMPDIR
    trap 'rm -rf "$TMPDIR"' EXIT
fi
cd build
if ! ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"; then
    # The failing cases' own lines once more at the end, where a truncated log still shows them.
    echo "--- failures:"
    grep -A10 ': Failure$' Testing/Temporary/LastTest.log | tail -150 || true
    exit 1
fi
