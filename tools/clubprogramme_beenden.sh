#!/usr/bin/env bash
# Sends SIGTERM once a second to every process of the club-striking program whose program file
# lies below FOLDER, as a copy of the race office program does to every such process it finds
# when it closes a reading window: every process whose program file or first argument holds
# "PLOVAClubabschlag.exe" (in any letter case). Run it beside the tests with their TMPDIR as
# FOLDER to see that they pass however often their stand-ins are asked to end; the folder keeps
# it off the programs of anybody else. On its end (SIGINT, SIGTERM) it prints how many signals
# it sent, to how many processes.
#   tools/clubprogramme_beenden.sh FOLDER
set -u
ordner="$(realpath "${1:?folder below which the programs lie}")"
signale=0
declare -A prozesse=()
ende() {
    echo "clubprogramme_beenden: ${signale} signals sent to ${#prozesse[@]} processes"
    exit 0
}
trap ende INT TERM
while true; do
    # One look at every process's program file, without a process of its own for each.
    while IFS= read -r -d '' exe; do
        eintrag="${exe%/exe}"
        id="${eintrag#/proc/}"
        programm="$(readlink "$exe" 2>/dev/null)" || continue
        erstes="$({ tr '\0' '\n' <"$eintrag/cmdline"; } 2>/dev/null | head -n1)"
        name="${programm##*/} ${erstes##*[/\\]}"
        if [[ "${name,,}" == *plovaclubabschlag.exe* ]] && kill -TERM "$id" 2>/dev/null; then
            signale=$((signale + 1))
            prozesse[$id]=1
        fi
    done < <(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$ordner/*" -print0 2>/dev/null)
    sleep 1 &
    wait $!
done
