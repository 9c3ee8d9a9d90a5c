#!/bin/sh
# Fails when the shared library exports any symbol other than the VT* functions.
set -eu
lib="$1"
extra=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^VT' || true)
if [ -n "$extra" ]; then
    echo "symbols exported besides VT*:"
    echo "$extra" | head -50
    exit 1
fi
count=$(nm -D --defined-only "$lib" | grep -c ' VT' || true)
echo "exports: $count VT* symbols"
