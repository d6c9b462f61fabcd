#!/usr/bin/env bash
# Installs the build into a temporary prefix, copies that prefix elsewhere (a moved prefix), and
# runs what was installed from another working folder with the build folder hidden (a mount of
# its own over it, when this user may make one): Kinora on a sample file, and where the programs
# find their shipped files (help pages, Strideko's default mapping and variable list, Seekwell's
# known names).
#   install_prefix.sh BUILD WORK PROBE CORPUS
set -euo pipefail
build=$(realpath "$1") work=$2 probe=$3 corpus=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
# The manifest, by folder.
sed "s|^$prefix/||" "$build/install_manifest.txt" | sort | awk -F/ '
    { folder = $0; sub("/[^/]*$", "", folder); count[folder]++; if (!(folder in first)) first[folder] = $NF }
    END { for (f in count) printf "  %-40s %3d  (%s, ...)\n", f "/", count[f], first[f] }' | sort
for f in bin/kinora bin/stavlo bin/gaitsmith bin/strideko bin/seekwell \
    lib/kvq/libkestrum.so lib/kvq/libkvq_com.so \
    share/kvq/Kinora/Kinora.html share/kvq/Stavlo/Stavlo.html \
    share/mime/packages/kvq.xml etc/xdg/KVQ/Kinora.ini \
    share/applications/org.kvq.Kinora.desktop share/metainfo/org.kvq.Kinora.metainfo.xml \
    share/icons/hicolor/48x48/apps/org.kvq.Seekwell.png; do
    [ -f "$prefix/$f" ] || fail "$f was not installed"
done
compgen -G "$prefix/lib/python3.*/dist-packages/kvq_com/_bridge*.so" >/dev/null ||
    fail "the Python package was not installed"
# Nothing installed names the build folder (a run path, a compiled-in folder).
if grep -rl --binary-files=text -F "$build/" "$prefix"; then fail "files above name $build"; fi

# The moved prefix, and a working folder of its own.
moved=$work/moved
cp -a "$prefix" "$moved"
cp "$probe" "$moved/bin/kvq_shipped_probe"
mkdir -p "$work/elsewhere" "$work/config"
cd "$work/elsewhere"
export XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/machine QT_QPA_PLATFORM=offscreen

hidden() {
    if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
        unshare -m sh -c 'mount -t tmpfs kvq-hidden "$0" && exec "$@"' "$build" "$@"
    else
        "$@"
    fi
}
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    hidden sh -c '[ -z "$(ls -A "$0")" ]' "$build" || fail "the build folder was not hidden"
    echo "the build folder is hidden from the programs run"
else
    echo "not root: the build folder stays visible"
fi

# Kinora with a C3D file keeps running (its window open on the file); with a file of another type
# start-up fails and it ends at once: the argument is what it acts on.
sample=$corpus/c3d/Vicon.c3d
if [ -f "$sample" ]; then
    cp "$sample" "walk trial.c3d"
    rc=0
    hidden timeout 8 "$moved/bin/kinora" "walk trial.c3d" || rc=$?
    [ $rc -eq 124 ] || fail "the installed Kinora ended ($rc) instead of showing the file"
    echo "installed Kinora showed $sample until stopped"
elif [ "${CI:-}" = true ]; then
    fail "no corpus at $corpus"
fi
printf 'notes' >notes.txt
rc=0
hidden timeout 20 "$moved/bin/kinora" notes.txt || rc=$?
[ $rc -ne 124 ] || fail "the installed Kinora kept running on a file it does not open"

# Kestrum from the moved prefix's Python package (Debian's python3, no build folder): registered
# for this user, created by its name, a file opened and a trajectory read.
if [ -f "$sample" ]; then
    packages=$(echo "$moved"/lib/python3.*/dist-packages)
    hidden env PYTHONPATH="$packages" /usr/bin/python3 -m kvq_com.register "$moved/lib/kvq/libkestrum.so"
    got=$(hidden env PYTHONPATH="$packages" /usr/bin/python3 -c '
import sys, kvq_com
c3d = kvq_com.Dispatch("Kestrum.C3D")
c3d.Open(sys.argv[1], 3)
print(len(c3d.GetPointDataEx(0, 0, -1, -1, 1)))' "walk trial.c3d")
    [ "${got:-0}" -gt 0 ] || fail "Kestrum from the installed package read no frames"
    echo "installed kvq_com and Kestrum read $got frames of marker 0"
fi

# The shipped files, as the programs look them up from the moved prefix.
mkdir -p "$moved/share/kvq/Strideko" "$moved/share/kvq/Seekwell"
printf '[Mapping]\n' >"$moved/share/kvq/Strideko/xls2gcd.ini"
printf 'Cadence\n' >"$moved/share/kvq/Strideko/xlsvars.txt"
printf '[Names]\n' >"$moved/share/kvq/Seekwell/seekwell.ini"
got=$(hidden "$moved/bin/kvq_shipped_probe")
expected="help Kinora $moved/share/kvq/Kinora/Kinora.html
help Gaitsmith $moved/share/kvq/Gaitsmith/Gaitsmith.html
help Strideko $moved/share/kvq/Strideko/Strideko.html
help Seekwell $moved/share/kvq/Seekwell/Seekwell.html
help Stavlo $moved/share/kvq/Stavlo/Stavlo.html
mapping $moved/share/kvq/Strideko/xls2gcd.ini
variables $moved/share/kvq/Strideko/xlsvars.txt
known $moved/share/kvq/Seekwell/seekwell.ini"
[ "$got" = "$expected" ] || fail "shipped files looked up as
$got
instead of
$expected"
echo "shipped files found in the moved prefix:"
echo "$got" | sed 's/^/  /'
echo "install.prefix: passed"
