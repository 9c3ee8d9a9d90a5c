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
if [ -d practice ]; then
    for lang in en; do
        "$LUPDATE" -silent -no-obsolete -locations none -source-language fr -target-language "$lang" \
            practice clinical training -ts "translations/equorix_$lang.ts" 2>/dev/null || true
    done
fi
python3 tools/fill-translations.py
