#!/bin/sh
# Fails when the shared library exports any symbol other than the VT* functions, or when
# its VT* exports differ from the list of expected-exports.txt (a new export is declared in
# veltra.h and listed there; one that disappears breaks hosts that call it).
set -eu
lib="$1"
expected_list="${2:-$(dirname "$0")/expected-exports.txt}"
extra=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^VT' || true)
if [ -n "$extra" ]; then
    echo "symbols exported besides VT*:"
    echo "$extra" | head -50
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nm -D --defined-only "$lib" | awk '{print $NF}' | grep '^VT' | sort -u > "$tmp/exported"
grep -v '^#' "$expected_list" | grep -v '^[[:space:]]*$' | sort > "$tmp/expected"
duplicates=$(uniq -d "$tmp/expected")
if [ -n "$duplicates" ]; then
    echo "listed more than once in $expected_list:"
    echo "$duplicates"
    exit 1
fi
missing=$(comm -13 "$tmp/exported" "$tmp/expected")
unlisted=$(comm -23 "$tmp/exported" "$tmp/expected")
if [ -n "$missing" ] || [ -n "$unlisted" ]; then
    [ -z "$missing" ] || { echo "listed but not exported:"; echo "$missing"; }
    [ -z "$unlisted" ] || { echo "exported but not listed:"; echo "$unlisted"; }
    exit 1
fi
echo "exports: $(wc -l < "$tmp/exported") VT* symbols, as listed"
