#!/usr/bin/env bash
# Sets up, then builds and runs the whole test suite twice: the normal build
# (g++, optimised, as shipped; it also checks the manual page and the Debian
# package made from it) and the sanitizer build (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer without recovery), which also holds the fuzz
# target and its bounded run; then the tests of the search's threads (label
# threads) once more under ThreadSanitizer. All treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test

echo "== normal build (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DEGYPTIAN_WERROR=ON >/dev/null
cmake --build build -j2
ctest --test-dir build --output-on-failure -j2

echo "== sanitizer build (build-sanitize/)"
# Without MPI: Open MPI's own allocations, never freed, would pass for leaks
# of the program; the normal build runs the tests of the MPI ranks.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DEGYPTIAN_SANITIZE=ON -DEGYPTIAN_WERROR=ON -DEGYPTIAN_WITH_MPI=OFF >/dev/null
cmake --build build-sanitize -j2
ctest --test-dir build-sanitize --output-on-failure -j2

echo "== thread sanitizer build (build-tsan/): the tests of the search's threads"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DEGYPTIAN_THREAD_SANITIZE=ON -DEGYPTIAN_WERROR=ON -DEGYPTIAN_WITH_MPI=OFF >/dev/null
cmake --build build-tsan -j2 --target egyptian egyptian_reference engine_test search_differential_test \
  piece_workers_test
# Fewer random scripts than the normal run: each program runs some ten times slower here.
EGYPTIAN_DIFFERENTIAL_SCRIPTS=60 ctest --test-dir build-tsan --output-on-failure -j2 -L threads
