#!/bin/bash
# Installs what is missing, builds Klavion and runs every test: once as
# shipped, then the Debian package, then the Windows program under wine,
# then the threads of the synthesizer, the MIDI input and the window under
# ThreadSanitizer, and every test once more under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/install-deps.sh --test

# ctest in BUILD-DIR: everything every test needs is installed above, so a
# test that skipped itself here fails the run, with the reason it gave.
ctest_without_skips() {
    (cd "$1" && ctest --output-on-failure -j"$(nproc)") | tee "$1/ctest.out"
    if grep -E '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$1/ctest.out"; then
        grep -h '^SKIP' "$1/Testing/Temporary/LastTest.log" || true
        echo "Tests were skipped on a machine that has everything they need."
        return 1
    fi
}

cmake -S . -B build -DBUILD_TESTING=ON -DKLAVION_BENCHMARKS=ON >/dev/null
cmake --build build -j"$(nproc)"
ctest_without_skips build

# The Debian package, built from a clean copy, installed and tried. These two
# run outside ctest, under a time limit of their own, so that a hang fails
# and shows what it was waiting for. The package compiles the whole program
# afresh, without ccache: tens of minutes on a small machine, an hour at most.
scripts/time_limit.sh 3600 bash tests/package_check.sh .

# The Windows program, its installer and the tests of the core and the
# application, built with mingw-w64 and run under wine.
scripts/build-windows.sh --tests
# Minutes when it passes; every one of its waits ends within 30 s by
# itself, so half an hour is a hang however loaded the machine.
scripts/time_limit.sh 1800 bash tests/windows/run.sh build-windows

# The synthesizer's window, loader and audio threads, and the MIDI input's
# thread beside the window's, under ThreadSanitizer: the tests of the ports,
# the core and the application, then the real program (and its JACK port
# process) played through its MIDI input and heard through the synthesizer on
# a sound server. The suites' own tools are the plain build's.
cmake -S . -B build-tsan -DBUILD_TESTING=ON -DKLAVION_THREAD_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-tsan -j"$(nproc)" --target klavion_outputs_tests klavion_core_tests klavion_app_tests klavion
# The longest history: a race's earlier side is then found, as the
# suppressions of library hand-overs need to match it.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 history_size=7 suppressions=$root/tests/tsan.supp"
build-tsan/tests/klavion_outputs_tests
build-tsan/tests/klavion_core_tests
build-tsan/tests/klavion_app_tests
# The program goes on after a report (and ends with the exitcode), so that a
# suite keeps its pace rather than wait out every case after it.
TSAN_OPTIONS+=" halt_on_error=0"
# Outside ctest, so under the same kind of limit as its entries: these two
# suites pass in a few minutes under ThreadSanitizer, and every wait in them
# ends by itself.
scripts/time_limit.sh 900 bash tests/tsan_reports.sh bash tests/e2e/midi_input.sh build-tsan/klavion \
    build/tests/klavion-test-midi-send build/tests/klavion-test-midi-garbage
scripts/time_limit.sh 600 bash tests/tsan_reports.sh bash tests/e2e/sound_server.sh build-tsan/klavion pulse
unset TSAN_OPTIONS

cmake -S . -B build-sanitize -DBUILD_TESTING=ON -DKLAVION_BENCHMARKS=OFF -DKLAVION_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-sanitize -j"$(nproc)"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest_without_skips build-sanitize
