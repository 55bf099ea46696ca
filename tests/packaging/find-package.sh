#!/usr/bin/env bash
# A CMake project finds the installed library with find_package(VarnholtPrinters).
. "$(dirname "$0")/common.sh"
out=$WORK/find-package
rm -rf "$out"
cmake -S "$(dirname "$0")/find-package" -B "$out" -G Ninja -DCMAKE_PREFIX_PATH="$ROOT/usr" \
  -DCMAKE_FIND_ROOT_PATH="$ROOT" >"$WORK/find-package.log" 2>&1 \
  || { cat "$WORK/find-package.log"; fail "find_package(VarnholtPrinters) failed"; }
cmake --build "$out" >>"$WORK/find-package.log" 2>&1 || { cat "$WORK/find-package.log"; fail "build failed"; }
LD_LIBRARY_PATH=$(installed_libdir "$ROOT") "$out/uses-library" || fail "the program did not run"
