#!/bin/sh
# Runs one test program with a home of its own: HOME and the XDG directories point
# into a new temporary directory, removed afterwards, so that no test reads or
# writes the developer's settings (Qt's QtProject.conf, Corvane's config.ini, the
# run journals). The window tests get the offscreen platform.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test-home.XXXXXX") || exit 1
mkdir -m 700 "$home/runtime"
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_HOME="$home/.local/share"
export XDG_STATE_HOME="$home/.local/state"
export XDG_CACHE_HOME="$home/.cache"
export XDG_RUNTIME_DIR="$home/runtime"
export QT_QPA_PLATFORM=offscreen
"$@"
status=$?
# A test may leave a directory read-only; removing it must not fail the test.
chmod -R u+rwx "$home" 2>/dev/null
rm -rf "$home"
exit $status
