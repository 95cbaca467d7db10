#!/usr/bin/env bash
# Renders real manual pages that Debian installs into a corpus for the reflow benchmark:
# for each page, the text as an 80-column terminal shows it (NAME.term), the same page with
# no line length limit, whose lines are the true paragraphs (NAME.wide), and the page as a
# PDF whose text poppler gives as PDF viewers built on it copy it (NAME.pdf). Pages missing
# on this machine are left out.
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
ls "$out" | wc -l
