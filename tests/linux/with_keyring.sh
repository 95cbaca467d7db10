#!/usr/bin/env bash
# Runs a command with a gnome-keyring-daemon (its Secret Service only) in the D-Bus session
# this runs in, its login keyring made and unlocked with a throwaway password, in a home of
# its own; the daemon ends with the session.
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$XDG_DATA_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
printf 'throwaway' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
TALVO_EXPECT_KEYRING=1 "$@"
