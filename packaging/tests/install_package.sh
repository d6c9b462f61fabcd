#!/usr/bin/env bash
# The Debian package: made by cpack from the build, its contents compared with the install
# manifest of the same install under /usr, checked by lintian (errors fail, warnings are shown),
# then installed into a temporary root with dpkg --root (its maintainer scripts run there, Kestrum
# registered for every user is used by a second user) and purged, which must leave nothing of it
# behind.
#   install_package.sh BUILD WORK CORPUS
set -euo pipefail
build=$(realpath "$1") work=$2 corpus=$3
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
# A Python script run by the second user (nobody), with a settings folder of their own, the
# root's machine-wide store and the Python package of the folder given.
#   as_nobody PACKAGES SCRIPT [ARGUMENTS...]
as_nobody() {
    local packages=$1
    shift
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work/nobody" \
        XDG_CONFIG_HOME="$work/nobody" XDG_CONFIG_DIRS="$root/etc/xdg" \
        PYTHONPATH="$packages" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c "$@"
}
# The package registered Kestrum for every user: another user, with a store of their own that
# holds nothing, creates the object from the package's files and reads a file.
if grep -q 'Kestrum\.C3D' "$root/etc/xdg/KVQ/Registry.ini" 2>/dev/null; then
    sample=$corpus/c3d/Vicon.c3d
    if [ -f "$sample" ]; then
        cp "$sample" "$work/walk.c3d"
        chmod 644 "$work/walk.c3d"
        mkdir -p "$work/nobody"
        chown 65534:65534 "$work/nobody"
        got=$(as_nobody "$root/usr/lib/python3/dist-packages" '
import sys, kvq_com
c3d = kvq_com.Dispatch("Kestrum.C3D")
c3d.Open(sys.argv[1], 3)
print(len(c3d.GetPointDataEx(0, 0, -1, -1, 1)))' "$work/walk.c3d")
        [ "${got:-0}" -gt 0 ] || fail "another user could not use the registered Kestrum"
        echo "registered for every user: uid 65534 read $got frames of marker 0 through Kestrum"
    elif [ "${CI:-}" = true ]; then
        fail "no corpus at $corpus"
    fi
else
    echo "the component runtime offers no registration for every user: Kestrum not registered"
fi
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
# The same user, with the package's Python package unpacked elsewhere, now finds no class of
# that name.
if [ -n "${got:-}" ]; then
    dpkg-deb -x "$deb" "$work/unpacked"
    refused=$(as_nobody "$work/unpacked/usr/lib/python3/dist-packages" '
import kvq_com
try:
    kvq_com.Dispatch("Kestrum.C3D")
    print("created")
except kvq_com.ComError as error:
    print("%08X" % (error.hresult & 0xFFFFFFFF))')
    [ "$refused" = 800401F3 ] || fail "after the purge another user got '$refused', not 800401F3"
    echo "after the purge: uid 65534 gets 800401F3 (no class of that name)"
fi
echo "install.package: passed"
