# Shared by the install tests. Arguments of every script: BUILD_DIR SOURCE_DIR.
set -euo pipefail
BUILD=$1
SOURCE=$2
WORK=${VARNHOLT_PACKAGING_WORK:-$BUILD/packaging-test}
ROOT=$WORK/root

fail() { echo "FAIL: $*" >&2; exit 1; }

# The folder of the installed library (lib or lib/<multiarch>).
installed_libdir() {
  local so
  so=$(find "$1/usr" -name 'libvarnholtprinters.so.1' | head -n1)
  [ -n "$so" ] || fail "libvarnholtprinters.so.1 not installed under $1"
  dirname "$so"
}

# Starts the virtual printer of tree $1 on a free loopback port, capturing what it receives
# into $2; sets PRINTER_PID and PRINTER_PORT.
start_printer() {
  local log=$WORK/printer-$$.log
  : >"$log"
  LD_LIBRARY_PATH=$(installed_libdir "$1") QT_QPA_PLATFORM=offscreen \
    "$1/usr/bin/varnholt-virtual-printer" --tcp 127.0.0.1:0 --capture "$2" </dev/null >"$log" 2>&1 &
  PRINTER_PID=$!
  trap 'kill $PRINTER_PID 2>/dev/null || true; wait $PRINTER_PID 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    grep -q '^ready ' "$log" && break
    kill -0 "$PRINTER_PID" 2>/dev/null || { cat "$log" >&2; fail "the installed virtual printer did not start"; }
    sleep 0.1
  done
  PRINTER_PORT=$(sed -n 's/^listening tcp 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")
  [ -n "$PRINTER_PORT" ] || { cat "$log" >&2; fail "no TCP port announced"; }
}

# Builds the example against tree $1 through pkg-config only, runs it against that tree's
# virtual printer and checks that the line reached the printer.
check_example() {
  local tree=$1 out=$WORK/example-$$
  mkdir -p "$out"
  local pcdir
  pcdir=$(dirname "$(find "$tree/usr" -name varnholtprinters.pc | head -n1)")
  [ -f "$pcdir/varnholtprinters.pc" ] || fail "varnholtprinters.pc not installed"
  # Only the tree's own .pc files, with its paths seen from the tree's root.
  local flags
  flags=$(PKG_CONFIG_LIBDIR=$pcdir PKG_CONFIG_SYSROOT_DIR=$tree pkg-config --cflags --libs varnholtprinters)
  # shellcheck disable=SC2086
  cc -std=c99 -Wall -Wextra -Werror -o "$out/printer-status" "$SOURCE/packaging/examples/printer-status.c" $flags

  start_printer "$tree" "$out/capture.txt"
  LD_LIBRARY_PATH=$(installed_libdir "$tree") "$out/printer-status" "127.0.0.1:$PRINTER_PORT" >"$out/stdout" \
    || { cat "$out/stdout"; fail "the example failed against the virtual printer"; }
  grep -q '^printed one line' "$out/stdout" || fail "the example printed nothing"
  # "Hello" in hexadecimal, as the virtual printer records what it receives.
  # The printer records what it reads a moment after the example has sent it.
  for _ in $(seq 50); do
    grep -q '48 65 6C 6C 6F' "$out/capture.txt" && break
    sleep 0.1
  done
  grep -q '48 65 6C 6C 6F' "$out/capture.txt" || { cat "$out/capture.txt"; fail "the line did not reach the printer"; }
  echo "example: $(cat "$out/stdout" | head -n1)"
}
