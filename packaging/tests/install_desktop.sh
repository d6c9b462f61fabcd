#!/usr/bin/env bash
# The desktop's view of the installed prefix, with XDG_DATA_HOME and XDG_DATA_DIRS there: the file
# types by name and by content, Kinora's entry as the default for the three types, and the entries
# and metadata valid.
#   install_desktop.sh WORK CORPUS SOURCE
set -euo pipefail
work=$(realpath "$1") corpus=$2 source=$3
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

export XDG_DATA_HOME=$work/desktop/data XDG_CONFIG_HOME=$work/desktop/config
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_CONFIG_DIRS=$work/desktop/xdg
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS" "$work/desktop/files"
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"

files=$work/desktop/files
cp "$source/kinora/models/fuzz/seeds/gcd/worked.gcd" "$files/trial.gcd"
cp "$source/kinora/models/fuzz/seeds/gcd/worked.gcd" "$files/trial"
cp "$source/kinora/models/fuzz/seeds/prm/pc.prm" "$files/setup.prm"
cases=("trial.gcd text/x-gcd" "trial text/x-gcd" "setup.prm application/x-prm")
if [ -f "$corpus/c3d/Vicon.c3d" ]; then
    cp "$corpus/c3d/Vicon.c3d" "$files/walk.c3d"
    cp "$corpus/c3d/Vicon.c3d" "$files/WALK.C3D"
    cp "$corpus/c3d/Vicon.c3d" "$files/walk"
    cases+=("walk.c3d application/x-c3d" "WALK.C3D application/x-c3d" "walk application/x-c3d")
elif [ "${CI:-}" = true ]; then
    fail "no corpus at $corpus"
fi
for c in "${cases[@]}"; do
    set -- $c
    got=$(xdg-mime query filetype "$files/$1")
    echo "xdg-mime query filetype $1: $got"
    [ "$got" = "$2" ] || fail "$1 is $got, not $2"
done
for type in application/x-c3d text/x-gcd application/x-prm; do
    got=$(xdg-mime query default "$type")
    echo "xdg-mime query default $type: $got"
    [ "$got" = org.kvq.Kinora.desktop ] || fail "the default for $type is '$got'"
done
desktop-file-validate "$prefix"/share/applications/*.desktop
echo "desktop-file-validate: $(ls "$prefix"/share/applications/*.desktop | wc -l) entries valid"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
echo "install.desktop: passed"
