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
# A display of its own: the server picks a free number and reports it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display-$$" 2>"$WORK/xvfb-$$.log" &
XVFB_PID=$!
APP_PID=""
trap 'kill $APP_PID $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [ -s "$WORK/display-$$" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || { cat "$WORK/xvfb-$$.log" >&2; fail "Xvfb did not start"; }
  sleep 0.1
done
export DISPLAY=:$(head -n1 "$WORK/display-$$")
"$TREE/usr/bin/varnholt-reza" >"$windows.log" 2>&1 &
APP_PID=$!
for _ in $(seq 150); do
  xwininfo -root -tree >"$windows" 2>/dev/null || true
  grep -q "Reza Software v" "$windows" && break
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
grep -q '"Varnholt Printers Reza Software v1\.' "$windows" \
  || { grep '"' "$windows" | head -n 20 >&2; cat "$windows.log" >&2; fail "the installed utility did not find its branding"; }
echo "installed utility started with its branding from $home"
