#!/usr/bin/env bash
# Builds the rule tests and the fuzz targets with clang's address and undefined-behaviour
# sanitizers into ./build-asan, runs the tests, then each fuzz target for a while from its seeds.
# Any report (a bad read, a leak, undefined behaviour, a crash the fuzzer finds) fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh clang libclang-rt-14-dev >/dev/null

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Optimised a little, so the tests run at a usable speed; no debug information beyond lines.
CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DKELVO_TESTS=ON -DKELVO_SANITIZE=ON -DKELVO_FUZZ=ON \
    "${launcher[@]}" >/dev/null
cmake --build build-asan -j "$(nproc)" --target kelvo_regeltests kelvo_fuzzer
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Libraries of the system that keep their caches until the end of the process.
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan-system.supp:print_suppressions=0
ctest --test-dir build-asan -L regeln --output-on-failure -j "$(nproc)"
# The fuzzers' own report (runs, coverage, what they found) goes into the log.
ctest --test-dir build-asan -L fuzz -V -j "$(nproc)"
