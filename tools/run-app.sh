#!/usr/bin/env bash
# Installs what the app needs, builds it (Release, in build/) and runs it.
# Usage: tools/run-app.sh [--build-only]
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
if [[ "${1:-}" == "--build-only" ]]; then
    build_only=1
fi

tools/install-packages.sh cmake g++ pkg-config libcairo2-dev libpixman-1-dev libpugixml-dev libsdl2-dev libcurl4-openssl-dev

# The tests and benchmarks need packages of their own; tools/run-tests.sh
# turns them back on in the same build folder.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCOLOURING_BUILD_APP=ON \
    -DCOLOURING_BUILD_TESTS=OFF -DCOLOURING_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"

if ((build_only == 0)); then
    exec build/colouring_book
fi
