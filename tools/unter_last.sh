#!/usr/bin/env bash
# Runs a command (default: ./test.sh) while busy loops keep every processor occupied, as on a
# machine doing other work besides. LAST sets the count of busy loops (default: twice the
# processors); the loops end with the command, however it ends.
# Example: tools/unter_last.sh ./test.sh -R Klubabschlag --repeat until-fail:3
set -euo pipefail
cd "$(dirname "$0")/.."
anzahl="${LAST:-$((2 * $(nproc)))}"
schleifen=()
aufraeumen() {
    [ ${#schleifen[@]} -eq 0 ] || kill "${schleifen[@]}" 2>/dev/null || true
}
trap aufraeumen EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$anzahl"); do
    (while :; do :; done) &
    schleifen+=("$!")
done
echo "$anzahl busy loops running" >&2
if [ $# -eq 0 ]; then
    set -- ./test.sh
fi
"$@"
