#!/bin/sh
# equorix-db admin: sets a password read from standard input, refuses passwords the login
# box cannot type and mismatched confirmations, and never takes one from the command line.
set -u
tool="$1"
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
export EQUORIX_HOME="$dir"
"$tool" init "$dir/DATA" >/dev/null || exit 1
printf 'Secret9\nSecret9\n' | "$tool" admin "$dir/DATA" admin 2>/dev/null | grep -q "password of ADMIN set" || exit 1
printf 'Sec.ret9\nSec.ret9\n' | "$tool" admin "$dir/DATA" admin 2>/dev/null && exit 1
printf 'Abc1\nAbc2\n' | "$tool" admin "$dir/DATA" dupont 2>/dev/null && exit 1
"$tool" admin "$dir/DATA" 2>/dev/null && exit 1
"$tool" info "$dir/DATA" | grep -Eq '^Users +1$' || exit 1
exit 0
