#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program. Arguments go to the program
# (for example: ./run.sh --ordner ~/rv-daten).
set -euo pipefail
cd "$(dirname "$0")"
source tools/common.sh
pakete_installieren
bauen brevolux
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Keine Anzeige verfügbar (weder DISPLAY noch WAYLAND_DISPLAY gesetzt): das Programm braucht eine grafische Oberfläche." >&2
    exit 1
fi
exec build/app/brevolux "$@"
