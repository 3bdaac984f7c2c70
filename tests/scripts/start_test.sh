#!/usr/bin/env bash
# ./start in a source tree that the player cannot write, as when root
# unpacked and built it and a user plays: it plays what is built, and with
# nothing built it says what to do. Run as root, the player is nobody.
set -euo pipefail
source_tree=$1
work=$(mktemp -d /tmp/eir-start-XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"

source "$(dirname "$0")/../support/failures.sh"

# The two scripts, and a stand-in for the built game when `built` is given.
read_only_tree() {
  local tree=$work/$1
  mkdir -p "$tree/scripts"
  cp "$source_tree/start" "$tree/"
  cp "$source_tree/scripts/setup" "$tree/scripts/"
  if [[ ${2:-} == built ]]; then
    mkdir -p "$tree/build/release/apps"
    printf '#!/bin/sh\necho "the game played"\n' >"$tree/build/release/apps/eight-in-a-row"
    chmod 755 "$tree/build/release/apps/eight-in-a-row"
    : >"$tree/build/release/CMakeCache.txt"
  fi
  chmod -R a-w "$tree"
  echo "$tree"
}
as_player() {
  if [[ $(id -u) -eq 0 ]]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  else
    "$@"
  fi
}

tree=$(read_only_tree "built tree" built)
status=0
output=$(as_player "$tree/start" 2>"$work/stderr") || status=$?
[[ $status -eq 0 && $output == "the game played" ]] ||
  fail "a built read-only tree: status $status, output '$output', $(cat "$work/stderr")"
grep -q 'read-only' "$work/stderr" || fail "a built read-only tree: no notice: $(cat "$work/stderr")"

tree=$(read_only_tree "unbuilt tree")
status=0
as_player "$tree/start" >/dev/null 2>"$work/stderr" || status=$?
[[ $status -eq 1 ]] && grep -q 'not built, and this source tree is read-only' "$work/stderr" ||
  fail "an unbuilt read-only tree: status $status: $(cat "$work/stderr")"
[[ ! -e $tree/build ]] || fail "an unbuilt read-only tree got a build folder"

((failures == 0))
