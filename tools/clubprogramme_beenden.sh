#!/usr/bin/env bash
# Sends SIGTERM once a second to every process of the club-striking program on the machine, as a
# copy of the race office program does when it closes a reading window: every process whose
# program file or first argument holds "PLOVAClubabschlag.exe" (in any letter case). Run it beside
# the tests to see that they pass however often their stand-in is asked to end. On its end it
# prints how many signals it sent, to how many processes.
set -u
signale=0
declare -A prozesse=()
ende() {
    echo "clubprogramme_beenden: ${signale} signals sent to ${#prozesse[@]} processes"
    exit 0
}
trap ende INT TERM
while true; do
    for ordner in /proc/[0-9]*; do
        id="${ordner#/proc/}"
        [ "$id" = "$$" ] && continue
        programm="$(readlink "$ordner/exe" 2>/dev/null)"
        erstes="$(tr '\0' '\n' <"$ordner/cmdline" 2>/dev/null | head -n1)"
        name="${programm##*/} ${erstes##*[/\\]}"
        if [[ "${name,,}" == *plovaclubabschlag.exe* ]] && kill -TERM "$id" 2>/dev/null; then
            signale=$((signale + 1))
            prozesse[$id]=1
        fi
    done
    sleep 1 &
    wait $!
done
