#!/usr/bin/env bash
# Renders real manual pages that Debian installs into a corpus for the reflow benchmark:
# for each page, the text as an 80-column terminal shows it (NAME.term), the same page with
# no line length limit, whose lines are the true paragraphs (NAME.wide), and the page as a
# PDF whose text poppler gives as PDF viewers built on it copy it (NAME.pdf). Pages missing
# on this machine are left out. Beside them, documents people wrote that Debian ships: text
# they wrapped by hand (Markdown READMEs in md/, Debian changelogs in changelog/), and text
# that is no wrapped prose and must pass unchanged (keep/KIND/: tables, code, one paragraph a
# line, poems, word lists, addresses one a line).
#   make_corpus.sh OUT
set -euo pipefail
out=${1:?usage: make_corpus.sh OUT}
mkdir -p "$out"
# Pages of packages the test command installs, prose and reference alike; Chinese,
# Japanese and Korean pages of the base system.
pages=(ls cp sort date find grep sed tar bash make cmake cmake-language.7 git curl
  curl_easy_setopt.3 CURLOPT_PROXY.3 CURLOPT_WRITEFUNCTION.3 libcurl-tutorial.3 ssl.7ssl
  openssl-req.1ssl EVP_DigestInit.3ssl groff.7 groff_man.7 xvfb openbox wine wineserver
  xclip dpkg apt-get apt.conf.5 systemd.unit.5 journalctl sway.5 gcc.1 clang qemu-i386
  gpg zh_CN:man.1 zh_CN:passwd.1 zh_CN:login.1 zh_CN:useradd.8 ja:man.1 ja:passwd.1 ko:man.1)
render() {  # source, line length, output
  groff -k -t -man -Tutf8 -P-cbou -rcR=1 -rLL="$2" <"$1" 2>/dev/null >"$3" || true
}
for page in "${pages[@]}"; do
  lang=""
  if [[ $page == *:* ]]; then lang=${page%%:*}; page=${page#*:}; fi
  name=${page%.*}; section=${page##*.}
  [ "$section" = "$page" ] && section=""
  file=$(LANGUAGE= LC_ALL=C man -w ${lang:+-L "$lang"} ${section:+"$section"} "$name" 2>/dev/null |
         head -1) || continue
  [ -n "$file" ] || continue
  if [ -n "$lang" ] && [[ $file != */$lang/* ]]; then continue; fi
  tag=${lang:+$lang-}$page
  src=$(mktemp)
  case $file in *.gz) zcat "$file" ;; *) cat "$file" ;; esac >"$src"
  # Pages that only include another (.so) are left out.
  if grep -q '^\.so ' "$src" && [ "$(wc -l <"$src")" -lt 5 ]; then rm -f "$src"; continue; fi
  render "$src" 78n "$out/$tag.term"
  render "$src" 8000n "$out/$tag.wide"
  if [ -z "$lang" ]; then
    # The same page on A4 paper, and on paper 5 m wide whose lines are the PDF's paragraphs.
    groff -k -t -man -Tpdf <"$src" 2>/dev/null | pdftotext - "$out/$tag.pdf" 2>/dev/null &&
      groff -k -t -man -Tpdf -P-p29.7c,500c -rLL=490c <"$src" 2>/dev/null |
      pdftotext - "$out/$tag.pdfwide" 2>/dev/null || rm -f "$out/$tag.pdf" "$out/$tag.pdfwide"
  fi
  rm -f "$src"
done

# Text people wrapped: every Markdown file the installed packages ship (up to 200 KB), and
# the newest entries of the Debian changelogs.
unpack() { case $1 in *.gz) zcat "$1" ;; *) cat "$1" ;; esac; }
mkdir -p "$out/md" "$out/changelog"
for f in /usr/share/doc/*/*.md /usr/share/doc/*/*.md.gz; do
  [ -f "$f" ] || continue
  name=$(basename "$(dirname "$f")")-$(basename "${f%.gz}")
  { unpack "$f" | head -c 200000 || true; } >"$out/md/$name"
done
n=0
for f in /usr/share/doc/*/changelog.Debian.gz; do
  n=$((n + 1)); [ $((n % 6)) = 0 ] || continue
  { zcat "$f" | head -150 || true; } >"$out/changelog/$(basename "$(dirname "$f")")"
done
# Text that must pass unchanged.
keep=$out/keep
mkdir -p "$keep"/{tab,csv,c,python,shell,session,lines-en,lines-zh,poems,words,urls}
for f in /usr/share/zoneinfo/zone1970.tab /usr/share/zoneinfo/zone.tab \
  /usr/share/zoneinfo/iso3166.tab /etc/services /etc/protocols /etc/mime.types; do
  [ -f "$f" ] && cp "$f" "$keep/tab/"
done
for f in /usr/share/distro-info/*.csv; do [ -f "$f" ] && cp "$f" "$keep/csv/"; done
for f in endian.h stdio.h string.h stdlib.h unistd.h signal.h time.h curl/curl.h \
  openssl/evp.h X11/Xlib.h; do
  [ -f "/usr/include/$f" ] && cp "/usr/include/$f" "$keep/c/${f//\//-}"
done
py=$(ls -d /usr/lib/python3.[0-9]* 2>/dev/null | head -1)
for f in textwrap shlex glob fnmatch getopt base64 bisect heapq queue difflib fractions \
  statistics; do
  [ -f "$py/$f.py" ] && cp "$py/$f.py" "$keep/python/"
done
# Interactive Python sessions, as the library's documentation strings show them.
if [ -n "$py" ]; then
  { awk '/^[ \t]*>>> /{on=1} on&&/^[ \t]*$/{on=0; print ""} on' "$py"/*.py | head -3000 ||
    true; } >"$keep/session/python-doctests"
fi
for f in bzgrep zgrep dpkg-maintscript-helper apt-key gettext.sh; do
  [ -f "/usr/bin/$f" ] && cp "/usr/bin/$f" "$keep/shell/"
done
# A word processor's or a web page's copy: one paragraph a line, no indentation.
for f in "$out"/*.wide; do
  case $(basename "$f") in
    zh_CN-* | ja-*) dest=lines-zh ;;
    ko-*) continue ;;
    *) dest=lines-en ;;
  esac
  sed -e 's/^[[:space:]]*//' "$f" | cat -s >"$keep/$dest/$(basename "$f" .wide)"
done
[ -f /usr/share/games/fortunes/songs-poems ] &&
  cp /usr/share/games/fortunes/songs-poems "$keep/poems/"
[ -f /usr/share/dict/words ] && awk 'NR % 40 == 0' /usr/share/dict/words >"$keep/words/words"
# Addresses one a line, as the packages' copyright files give them.
{ cat /usr/share/doc/*/copyright 2>/dev/null | grep -oE 'https?://[^ <>()"]+[^ <>()".,;:]' |
  sort -u | head -2000 || true; } >"$keep/urls/urls"
ls "$out" | wc -l
