#!/usr/bin/env bash
# Seekwell's double-click and Gaitsmith's "Open in viewer" through the real desktop handler, on
# the installed prefix: the installed Kinora's program is stood in for by a script that records
# how it was started (its path and arguments), so the openings are seen without a window.
#   install_shell_open.sh WORK SEEKWELL_TEST GAITSMITH_TEST
set -euo pipefail
work=$(realpath "$1") seekwell=$2 gaitsmith=$3
prefix=$work/prefix
kinora=$prefix/bin/kinora

mv "$kinora" "$kinora.installed"
trap 'mv -f "$kinora.installed" "$kinora"' EXIT
# Its own path is written into it: a program started from a checked descriptor sees itself as
# /dev/fd/N.
cat >"$kinora" <<WRAPPER
#!/bin/sh
printf '%s\\n' "$kinora" "\$@" >"\$KVQ_OPEN_RECORD.part" && mv "\$KVQ_OPEN_RECORD.part" "\$KVQ_OPEN_RECORD"
WRAPPER
chmod 755 "$kinora"

# The prefix's desktop databases (as install_desktop.sh makes them), the installed programs on
# PATH as a session would have them. The programs run on a display of their own (Xvfb): the
# offscreen platform has no desktop services, a session's display has.
export XDG_DATA_HOME=$work/desktop/data XDG_DATA_DIRS=$prefix/share:/usr/share
export PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID BROWSER
update-mime-database "$prefix/share/mime" >/dev/null 2>&1
update-desktop-database "$prefix/share/applications"
mkdir -p "$XDG_DATA_HOME"
export KVQ_OPEN_RECORD=$work/opened.txt KVQ_INSTALL_PREFIX=$prefix
xvfb-run -a -s "-screen 0 1280x1024x24" "$seekwell"
xvfb-run -a -s "-screen 0 1280x1024x24" "$gaitsmith"
echo "install.shell_open: passed"
