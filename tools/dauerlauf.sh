#!/usr/bin/env bash
# The stress run of the reading windows beside a viewer (tests/readout/Dauerlauf.cpp), for the
# minutes given (default 65); run it under tools/unter_last.sh for a busy machine:
#   tools/unter_last.sh tools/dauerlauf.sh 65
# Prints a line per round; exits non-zero on any failure (a refused commit, a database error, a
# hanging round, the viewer failing, a crash of the process such as SIGBUS).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
bauen dauerlauf_lesen
export QT_QPA_PLATFORM=offscreen
export DAUERLAUF_MINUTEN="${1:-65}"
ordner="$(mktemp -d "${TMPDIR:-/tmp}/brevolux-dauerlauf.XXXXXX")"
trap 'rm -rf "$ordner"' EXIT
export TMPDIR="$ordner"
start=$(date +%s)
status=0
build/tests/readout/dauerlauf_lesen || status=$?
echo "Dauerlauf: Ende nach $(( ($(date +%s) - start) / 60 )) min, Status $status" >&2
exit "$status"
