#!/usr/bin/env bash
# Configures and builds the Windows programs (mingw-w64, i686) and the
# native build (clang with AddressSanitizer and UndefinedBehaviorSanitizer).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

if [ ! -f build/win/build.ninja ]; then
  cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build build/win

if [ "${OMK_SKIP_NATIVE:-0}" != 1 ]; then
  if [ ! -f build/native/build.ninja ]; then
    CC=clang CXX=clang++ cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
  fi
  cmake --build build/native
fi
