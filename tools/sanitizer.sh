#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitizer/
# (never build/) and runs, each test program as one process split into shards:
#   - the tests that read damaged files: the database layer (a damaged log, journal or page),
#     the federation's Jet files, the repair and the compaction, the backup and the restore,
#     the backup window, the federation import window, the exchange files (spoiled ones
#     among them);
#   - the start's tests (the damaged start, the kills of the real start among them);
#   - the fuzz targets with their own drivers over many inputs, and, where clang and libFuzzer
#     are at hand (installed here when missing), as libFuzzer targets in build-sanitizer-fuzz/
#     for a while each, seeded with the drivers' templates.
# Not part of ./test.sh: it takes long. Its logs lie in build-sanitizer/befunde/; any finding
# fails the run. Environment: FUZZ_SEKUNDEN (libFuzzer time per target, default 120),
# FUZZ_EINGABEN (driver inputs per target, default 2000000), SCHARDS (shards per test program,
# default the number of processors).
#
#   tools/sanitizer.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/common.sh
pakete_installieren
PAKETE=(clang libclang-rt-dev)
pakete_installieren

WURZEL="$PWD"
BAU="$WURZEL/build-sanitizer"
FUZZBAU="$WURZEL/build-sanitizer-fuzz"
BEFUNDE="$BAU/befunde"
FUZZ_SEKUNDEN="${FUZZ_SEKUNDEN:-120}"
FUZZ_EINGABEN="${FUZZ_EINGABEN:-2000000}"
SCHARDS="${SCHARDS:-$(nproc)}"

# The test programs and the folder each runs in (as CTest runs them).
declare -A PROGRAMME=(
    [test_datenbank]=tests/core
    [test_stammdatenbank]=tests/core
    [test_datenbankpflege]=tests/core
    [test_datensicherung]=tests/core
    [test_start]=tests/mainwindow
    [test_sicherung]=tests/mainwindow
    [test_verbandsorte]=tests/mainwindow
    [test_exchange]=tests/exchange
)

# Every finding ends its process with a report; leaks too. What SQLite or Qt themselves do is
# passed over only where tools/sanitizer-leak.supp or tools/sanitizer-ubsan.supp names it. The
# reports go into files of their own ("bericht.<pid>"), so that one of a helper process that a
# test starts (the killed start among them) counts as well, whatever the test makes of it.
asan="detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1"
ubsan="print_stacktrace=1:halt_on_error=1:suppressions=$WURZEL/tools/sanitizer-ubsan.supp"
export LSAN_OPTIONS="suppressions=$WURZEL/tools/sanitizer-leak.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer in $BAU"
flaggen="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVOLUX_BENCH=OFF \
    -DCMAKE_C_FLAGS="$flaggen" -DCMAKE_CXX_FLAGS="$flaggen" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
ziele=(fuzz_plovaantworten fuzz_terminal)
for p in "${!PROGRAMME[@]}"; do ziele+=("$p"); done
# The test discovery runs each test program at build time.
ASAN_OPTIONS="$asan:detect_leaks=0" UBSAN_OPTIONS="$ubsan" \
    cmake --build "$BAU" --parallel "$(nproc)" $(printf -- '--target %s ' "${ziele[@]}")

rm -rf "$BEFUNDE"
mkdir -p "$BEFUNDE"
export ASAN_OPTIONS="$asan:log_path=$BEFUNDE/bericht"
export UBSAN_OPTIONS="$ubsan:log_path=$BEFUNDE/bericht"
# Every test makes its program folder under TMPDIR: a RAM disk where there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR="$(mktemp -d /dev/shm/brevolux-sanitizer.XXXXXX)"
else
    TMPDIR="$(mktemp -d)"
fi
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

fehlschlaege=()

# One shard of a test program, run where CTest runs it; its log in the findings folder.
schard() {
    local programm="$1" ordner="$2" nummer="$3"
    local log="$BEFUNDE/$programm.$nummer.log"
    if (cd "$WURZEL/$ordner" && GTEST_TOTAL_SHARDS="$SCHARDS" GTEST_SHARD_INDEX="$nummer" \
        timeout 3600 "$BAU/$ordner/$programm" >"$log" 2>&1); then
        echo "   $programm shard $nummer: passed"
    else
        echo "   $programm shard $nummer: FAILED ($log)"
        return 1
    fi
}
export -f schard
export BAU BEFUNDE SCHARDS WURZEL

echo "== test programs ($SCHARDS shards each)"
for p in "${!PROGRAMME[@]}"; do
    if ! seq 0 $((SCHARDS - 1)) | xargs -P "$(nproc)" -I{} bash -c \
        "schard $p ${PROGRAMME[$p]} {}"; then
        fehlschlaege+=("$p")
    fi
done

echo "== fuzz targets with their own drivers ($FUZZ_EINGABEN inputs each)"
for ziel in fuzz_plovaantworten fuzz_terminal; do
    log="$BEFUNDE/$ziel.treiber.log"
    if "$BAU/fuzz/$ziel" "$FUZZ_EINGABEN" 7 >"$log" 2>&1; then
        echo "   $ziel: $(tail -1 "$log")"
    else
        echo "   $ziel: FAILED ($log)"
        fehlschlaege+=("$ziel")
    fi
done

clangpfad="$(command -v clang++ || true)"
if [ -n "$clangpfad" ] && [ "$FUZZ_SEKUNDEN" -gt 0 ]; then
    echo "== libFuzzer targets in $FUZZBAU ($FUZZ_SEKUNDEN s each)"
    # Everything the targets run is instrumented, not only their own file.
    fflaggen="-fsanitize=address,undefined,fuzzer-no-link -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
    cmake -S . -B "$FUZZBAU" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DBREVOLUX_TESTS=OFF -DBREVOLUX_BENCH=OFF -DBREVOLUX_LIBFUZZER=ON \
        -DCMAKE_C_FLAGS="$fflaggen" -DCMAKE_CXX_FLAGS="$fflaggen" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
    cmake --build "$FUZZBAU" --parallel "$(nproc)" --target fuzz_plovaantworten fuzz_terminal
    for ziel in fuzz_plovaantworten fuzz_terminal; do
        korpus="$BEFUNDE/$ziel.korpus"
        "$BAU/fuzz/$ziel" --vorlagen "$korpus" >/dev/null
        log="$BEFUNDE/$ziel.libfuzzer.log"
        if (cd "$BEFUNDE" && "$FUZZBAU/fuzz/$ziel" -max_total_time="$FUZZ_SEKUNDEN" \
            -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "$korpus" >"$log" 2>&1); then
            echo "   $ziel: $(grep -m1 'stat::number_of_executed_units' "$log" || true)"
        else
            echo "   $ziel: FAILED ($log)"
            fehlschlaege+=("$ziel (libFuzzer)")
        fi
    done
else
    echo "== no clang at hand: the libFuzzer targets are left out"
fi

berichte=("$BEFUNDE"/bericht.*)
if [ -e "${berichte[0]}" ]; then
    echo "== reports of the sanitizers"
    for b in "${berichte[@]}"; do
        echo "   $b: $(grep -m1 -E 'ERROR|runtime error' "$b" || head -1 "$b")"
    done
    fehlschlaege+=("${#berichte[@]} report(s)")
fi

if [ ${#fehlschlaege[@]} -gt 0 ]; then
    echo "Findings in: ${fehlschlaege[*]} (logs in $BEFUNDE)"
    exit 1
fi
echo "No findings."
