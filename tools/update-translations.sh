#!/usr/bin/env bash
# Refreshes the translation sources (translations/*.ts) from the code after texts were
# added or changed. French is the source language; fill the English file completely
# (a test fails on unfinished English entries) and the others as translations arrive.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for lang in en it es nl de ja pl el da; do
    "$LUPDATE" -silent -no-obsolete -locations none -source-language fr -target-language "$lang" \
        library -ts "translations/veltra_$lang.ts"
done
# The programs and the practice module share one set of texts.
program_dirs=()
for d in practice clinical training; do
    if [ -d "$d" ]; then program_dirs+=("$d"); fi
done
if [ ${#program_dirs[@]} -gt 0 ]; then
    for lang in en it es nl de ja pl el da; do
        "$LUPDATE" -silent -no-obsolete -locations none -source-language fr -target-language "$lang" \
            "${program_dirs[@]}" -ts "translations/equorix_$lang.ts"
    done
fi
python3 tools/fill-translations.py
