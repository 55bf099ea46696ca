#!/usr/bin/env bash
# Installs into a scratch root (DESTDIR, prefix /usr) and checks the tree: programs, the
# library with its soname, header, pkg-config and CMake package files, data folder, menu
# entry and icons, udev rule and manual pages.
. "$(dirname "$0")/common.sh"
rm -rf "$WORK"
mkdir -p "$ROOT"
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$WORK/install.log"

LIB=$(installed_libdir "$ROOT")
LIBREL=${LIB#"$ROOT"/usr/}
expected=(
  bin/varnholt-reza
  bin/varnholt-virtual-printer
  "$LIBREL/libvarnholtprinters.so.1"
  "$LIBREL/libvarnholtprinters.so"
  "$LIBREL/pkgconfig/varnholtprinters.pc"
  "$LIBREL/cmake/VarnholtPrinters/VarnholtPrintersConfig.cmake"
  "$LIBREL/cmake/VarnholtPrinters/VarnholtPrintersConfigVersion.cmake"
  "$LIBREL/cmake/VarnholtPrinters/VarnholtPrintersTargets.cmake"
  include/VarnholtPrinters.h
  share/varnholt-reza/cn.vh
  share/varnholt-reza/en.vh
  share/varnholt-reza/es.vh
  share/varnholt-reza/ptbr.vh
  share/varnholt-reza/varnholtrx5500.jpg
  share/varnholt-reza/varnholt.ico
  share/applications/varnholt-reza.desktop
  share/icons/hicolor/16x16/apps/varnholt-reza.png
  share/icons/hicolor/48x48/apps/varnholt-reza.png
  share/icons/hicolor/256x256/apps/varnholt-reza.png
  share/icons/hicolor/scalable/apps/varnholt-reza.svg
  lib/udev/rules.d/60-varnholt-printers.rules
  share/man/man1/varnholt-reza.1.gz
  share/man/man1/varnholt-virtual-printer.1.gz
  share/doc/varnholt-reza/copyright
  share/doc/varnholt-reza/changelog.gz
  share/doc/varnholt-reza/examples/printer-status.c
)
for f in "${expected[@]}"; do
  [ -e "$ROOT/usr/$f" ] || fail "missing /usr/$f"
done

# The library: the soname names the major version, the links lead to the real file, only
# the C interface is exported.
real=$(readlink -f "$LIB/libvarnholtprinters.so")
[ "$(basename "$real")" = "libvarnholtprinters.so.1.0.0" ] || fail "libvarnholtprinters.so leads to $real"
[ "$(readlink "$LIB/libvarnholtprinters.so.1")" = "libvarnholtprinters.so.1.0.0" ] || fail "soname link"
readelf -d "$real" | grep -q 'SONAME.*\[libvarnholtprinters\.so\.1\]' || fail "soname is not libvarnholtprinters.so.1"
readelf -d "$ROOT/usr/bin/varnholt-reza" | grep -q 'NEEDED.*\[libvarnholtprinters\.so\.1\]' \
  || fail "the utility does not load the library by its soname"
if readelf -d "$ROOT/usr/bin/varnholt-reza" "$real" | grep -qE 'RPATH|RUNPATH'; then
  fail "installed binaries keep a build RPATH"
fi
exported=$(nm -D --defined-only "$real" | awk '$2 == "T" {print $3}' | sort)
for fn in IniciaPorta FechaPorta ComandoTX Le_Status VarnholtLastError; do
  grep -qx "$fn" <<<"$exported" || fail "$fn not exported"
done
if grep -q '^_Z' <<<"$exported"; then
  fail "the library exports C++ symbols: $(grep '^_Z' <<<"$exported" | head -n3)"
fi

# The .pc file names the prefix it was installed under, not the build's.
grep -qx 'prefix=/usr' "$ROOT/usr/$LIBREL/pkgconfig/varnholtprinters.pc" || fail "pkg-config prefix"
# The menu entry as the desktop expects it.
desktop=$ROOT/usr/share/applications/varnholt-reza.desktop
for line in 'Exec=varnholt-reza' 'Icon=varnholt-reza' 'Type=Application' 'Categories=Settings;HardwareSettings;'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done
# Manual pages are well-formed for man.
for page in varnholt-reza varnholt-virtual-printer; do
  warnings=$(zcat "$ROOT/usr/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z - 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
# Every installed file is readable by everyone.
if find "$ROOT" -type f ! -perm -0444 | grep -q .; then fail "files not readable by all"; fi
echo "installed tree complete under $ROOT/usr"
