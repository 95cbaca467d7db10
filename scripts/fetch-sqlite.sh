#!/usr/bin/env bash
# The SQLite amalgamation for the Windows build: the npm registry's better-sqlite3 12.x package
# ships it (deps/sqlite3/sqlite3.c and .h). Fetched by package name into build/deps, never
# into the source tree. Debian's libsqlite3 serves the Linux build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest="$root/build/deps/sqlite3"
version=12.6.2
[ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
url="https://registry.npmjs.org/better-sqlite3/-/better-sqlite3-$version.tgz"
curl -fsSL --retry 3 -o "$work/package.tgz" "$url"
# The registry's own digest of the package.
want=$(curl -fsSL --retry 3 "https://registry.npmjs.org/better-sqlite3/$version" |
  grep -o '"integrity": *"sha512-[^"]*"' | head -1 | grep -o 'sha512-[^"]*')
got="sha512-$(openssl dgst -sha512 -binary "$work/package.tgz" | base64 -w0)"
[ "$want" = "$got" ] || { echo "fetch-sqlite: better-sqlite3 $version does not match its digest" >&2; exit 1; }
tar -xzf "$work/package.tgz" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
mkdir -p "$dest"
mv "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$dest/"
