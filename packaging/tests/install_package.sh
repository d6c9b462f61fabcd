#!/usr/bin/env bash
# The Debian package: made by cpack from the build, its contents compared with the install
# manifest of the same install under /usr, checked by lintian (errors fail, warnings are shown),
# then installed into a temporary root with dpkg --root (its maintainer scripts run there) and
# purged, which must leave nothing of it behind.
#   install_package.sh BUILD WORK
set -euo pipefail
build=$(realpath "$1") work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/deb/kvq_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends

# Its files against the install manifest of the same install (prefix /usr, staged).
DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
sed "s|^$work/stage||" "$build/install_manifest.txt" | sort >"$work/manifest"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/contents"
diff -u "$work/manifest" "$work/contents" || fail "the package and the install manifest differ"
echo "package contents = install manifest ($(wc -l <"$work/contents") files)"

# lintian: errors fail; everything is shown.
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v '^running with root privileges' | tee "$work/lintian" || true
if grep -q '^E:' "$work/lintian"; then fail "lintian reports errors"; fi
echo "lintian: $(grep -c '^E:' "$work/lintian" || true) errors, $(grep -c '^W:' "$work/lintian" || true) warnings"

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the package is not installed with dpkg --root"
    echo "install.package: passed"
    exit 0
fi
# dpkg --root: the scripts run outside a chroot with DPKG_ROOT set. The root starts with what
# the desktop's packages would have put there (the shared MIME database's own types, the entry
# folder), so that removal is seen to restore it.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/usr/share/mime/packages" \
    "$root/usr/share/applications"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/"
update-mime-database "$root/usr/share/mime" >/dev/null 2>&1
(cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort) >"$work/before"
dpkgroot=(dpkg --root="$root" --force-depends --force-script-chrootless --force-bad-path
    --log=/dev/null)
# The machine-wide settings of the scripts (Kestrum's registration) are the root's.
export XDG_CONFIG_DIRS=$root/etc/xdg
"${dpkgroot[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
[ -x "$root/usr/bin/kinora" ] || fail "dpkg --root installed no Kinora"
grep -q 'Exe="/usr/bin/kinora"' "$root/etc/xdg/KVQ/Kinora.ini" || fail "Kinora's Exe is not /usr/bin/kinora"
[ -f "$root/usr/share/mime/application/x-c3d.xml" ] || fail "postinst did not update the MIME database"
grep -q '^application/x-c3d=org.kvq.Kinora.desktop;' "$root/usr/share/applications/mimeinfo.cache" ||
    fail "postinst did not update the desktop database"
echo "dpkg --root: installed, databases updated"
"${dpkgroot[@]}" --purge kvq >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg --purge"; }
(cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort) >"$work/after"
# The desktop database's cache is the one file the package's scripts made that stays (empty of
# the suite): an entry folder's cache belongs to the folder.
grep -v '^./usr/share/applications/mimeinfo.cache$' "$work/after" >"$work/after.kept"
diff -u "$work/before" "$work/after.kept" || fail "the purge left files behind"
if grep -rlE 'kvq|x-c3d|x-gcd|x-prm' "$root" --exclude-dir=dpkg; then
    fail "the purge left the suite named in the files above"
fi
echo "dpkg --root --purge: nothing left"
echo "install.package: passed"
