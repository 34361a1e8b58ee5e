# Shared by run.sh and test.sh: install what is missing, configure and build in build/.

PAKETE=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qt6-translations-l10n
        libsqlite3-dev mdbtools-dev libgtest-dev libbenchmark-dev fonts-liberation xvfb xauth
        poppler-utils libgeographiclib-dev ccache sqlite3)

pakete_installieren() {
    local fehlend=()
    for p in "${PAKETE[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
    done
    [ ${#fehlend[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${fehlend[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "Missing packages and no sudo: ${fehlend[*]}" >&2; exit 1; }
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${fehlend[@]}"
}

# One configuration for both scripts, so that neither leaves build/ stale for the other.
# Arguments name the targets to build (none: everything).
bauen() {
    local typ="${BUILD_TYPE:-RelWithDebInfo}"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$typ" -DBREVOLUX_WERROR=ON >/dev/null
    local ziele=()
    for z in "$@"; do ziele+=(--target "$z"); done
    cmake --build build --parallel "$(nproc)" "${ziele[@]}"
}
