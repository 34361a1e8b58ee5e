#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Arguments go to the program
# (for example: ./run.sh --ordner ~/rv-daten).
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
pakete_installieren
bauen brevolux
# --help and --version only print, they need no display.
nur_text=false
for argument in "$@"; do
    case "$argument" in --help|-h|--version) nur_text=true ;; esac
done
if ! $nur_text && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Keine Anzeige verfügbar (weder DISPLAY noch WAYLAND_DISPLAY gesetzt): das Programm braucht eine grafische Oberfläche." >&2
    exit 1
fi
exec build/app/brevolux "$@"
