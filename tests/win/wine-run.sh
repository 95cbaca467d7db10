#!/bin/sh
# Runs a Windows test program under Wine: one shared prefix per build tree, quiet output, and
# a system locale: Chinese by default (ANSI code page 936, as on a Chinese Windows), or that of
# TALVO_WINE_LANG (C.UTF-8: code page 1252, as on an English Windows). The programs check the
# system code page through TALVO_SYSTEM_ACP.
# Usage: wine-run.sh LOADER PROGRAM [ARGS...]
loader=$1
shift
: "${TALVO_WINEPREFIX:=$(cd "$(dirname "$0")/../.." && pwd)/build/wineprefix}"
: "${TALVO_WINE_LANG:=zh_CN.UTF-8}"
export WINEPREFIX="$TALVO_WINEPREFIX"
export WINEDEBUG=-all
export LANG="$TALVO_WINE_LANG" LC_ALL="$TALVO_WINE_LANG"
case "$TALVO_WINE_LANG" in
  zh_CN*) export TALVO_SYSTEM_ACP=936 ;;
  C.* | en_US*) export TALVO_SYSTEM_ACP=1252 ;;
esac
# No Mono/Gecko install prompts and no desktop menu entries in a test prefix.
export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
case "$loader" in
  *wine64) export WINELOADER="$loader" ;;
esac
exec "$loader" "$@"
