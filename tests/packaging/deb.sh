#!/usr/bin/env bash
# Builds the .deb with CPack, checks its control data (dependencies from shlibdeps, no
# maintainer scripts), runs lintian on it, unpacks it into a scratch root and uses that root:
# the example through pkg-config against its virtual printer, and its utility from an
# unrelated working directory.
. "$(dirname "$0")/common.sh"
DEB_WORK=$BUILD/packaging-deb
export VARNHOLT_PACKAGING_WORK=$DEB_WORK
WORK=$DEB_WORK
rm -rf "$DEB_WORK"
mkdir -p "$DEB_WORK"
cpack --config "$BUILD/CPackConfig.cmake" -B "$DEB_WORK" >"$DEB_WORK/cpack.log" 2>&1 \
  || { cat "$DEB_WORK/cpack.log"; fail "cpack failed"; }
deb=$(find "$DEB_WORK" -maxdepth 1 -name 'varnholt-reza_*.deb' | head -n1)
[ -n "$deb" ] || fail "no .deb produced"
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

control=$(dpkg-deb --field "$deb")
depends=$(dpkg-deb --field "$deb" Depends)
for dep in libc6 libqt6widgets6 libqt6network6 libserialport0; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
grep -q '^Description: ' <<<"$control" || fail "no description"
members=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t)
if grep -qE '(preinst|postinst|prerm|postrm|config)$' <<<"$members"; then
  fail "maintainer scripts in the package: $members"
fi
grep -q 'shlibs$' <<<"$members" || fail "no shlibs file for the library"

lintian --fail-on error --no-tag-display-limit "$deb" >"$DEB_WORK/lintian.txt" 2>&1 \
  || { cat "$DEB_WORK/lintian.txt"; fail "lintian reports errors"; }
echo "lintian: $(grep -c '^E:' "$DEB_WORK/lintian.txt" || true) errors, $(grep -c '^W:' "$DEB_WORK/lintian.txt" || true) warnings"
grep '^[EW]:' "$DEB_WORK/lintian.txt" || true

unpacked=$DEB_WORK/root
dpkg-deb -x "$deb" "$unpacked"
check_example "$unpacked"
"$(dirname "$0")/installed-utility.sh" "$BUILD" "$SOURCE" "$unpacked"
