#!/bin/sh
# The test command (README.md; .ci/run calls it): every unit and end-to-end test
# in an AddressSanitizer and UndefinedBehaviorSanitizer build (build-test), the
# programs in a Release build with the product code's warnings as errors
# (build-release: some warnings appear only when optimising), then every fuzz
# target for its fixed seed and number of runs in a clang fuzzing
# build (build-fuzz). Any failure or finding stops it with a non-zero status.
set -eu
cd "$(dirname "$0")/.."
launcher=
if command -v ccache >/dev/null 2>&1; then launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache; fi

cmake -B build-test -DKALOR_SANITIZE=ON $launcher
cmake --build build-test -j2
ctest --test-dir build-test --output-on-failure -j2

cmake -B build-release -DCMAKE_BUILD_TYPE=Release -DKALOR_WERROR=ON -DKALOR_TESTS=OFF $launcher
cmake --build build-release -j2

if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "run_tests.sh: the fuzz targets need clang-14 (Debian: clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi
CC=clang-14 CXX=clang++-14 cmake -B build-fuzz -DKALOR_FUZZ=ON $launcher
cmake --build build-fuzz -j2
ctest --test-dir build-fuzz --output-on-failure -j2
