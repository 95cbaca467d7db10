#!/usr/bin/env bash
# Installs what is missing, builds the Linux program (with talvo-cli and the keyboard helper
# talvo-keys beside it, in build/run/bin/) and starts it. Needs no test library.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" run
cmake --preset run >/dev/null
cmake --build --preset run -j "$(nproc)"
# The test command builds through here without starting the program.
if [ -n "${TALVO_RUN_BUILD_ONLY:-}" ]; then exit 0; fi
exec "$root/build/run/bin/talvo" "$@"
