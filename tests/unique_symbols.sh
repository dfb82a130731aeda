#!/usr/bin/env bash
# The game is linked from static libraries, where a function defined in two object files links
# without a word and the linker keeps whichever it meets first: a stand-in left beside the real
# routine would silently win. Fails when any strong symbol is defined more than once.
set -u
dups=$(for a in "$@"; do nm --defined-only "$a"; done | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort | uniq -d)
if [ -n "$dups" ]; then
  echo "defined more than once:"
  c++filt <<< "$dups"
  exit 1
fi
echo "every function and variable is defined once"
