#!/usr/bin/env bash
# Starts the installed utility, as the menu does, from a working directory without any of
# its files (a fresh home folder), under a virtual X display: its window gets the branded
# title only when the header picture and the icon were found in the installed data folder.
# Optional third argument: the tree (default: the install test's scratch root).
. "$(dirname "$0")/common.sh"
TREE=${3:-$ROOT}
home=$WORK/home-$$
rm -rf "$home"
mkdir -p "$home"
windows=$WORK/windows-$$.txt
export LD_LIBRARY_PATH
LD_LIBRARY_PATH=$(installed_libdir "$TREE")
export HOME=$home XDG_CONFIG_HOME=$home/.config VARNHOLT_PRINTERS_CONFIG=$home/none.conf
unset QT_QPA_PLATFORM
cd "$home"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  "$1" >"$2.log" 2>&1 &
  pid=$!
  for _ in $(seq 150); do
    xwininfo -root -tree >"$2" 2>/dev/null || true
    grep -q "Reza Software v" "$2" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  exit 0' run "$TREE/usr/bin/varnholt-reza" "$windows"
grep -q '"Varnholt Printers Reza Software v1\.' "$windows" \
  || { grep '"' "$windows" | head -n 20 >&2; cat "$windows.log" >&2; fail "the installed utility did not find its branding"; }
echo "installed utility started with its branding from $home"
