#!/usr/bin/env bash
# scripts/setup as a user with a package missing: through sudo when sudo
# lets them, and the command to run as root when there is no sudo or it
# refuses them. The commands it calls are stand-ins that say what they did.
set -euo pipefail
setup=$1/scripts/setup
work=$(mktemp -d /tmp/eir-setup-XXXXXX)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../support/failures.sh"

# A PATH of stand-ins: a user, no package installed, and the given sudo.
stand_ins() {
  local bin=$work/$1
  mkdir -p "$bin"
  ln -s "$(command -v grep)" "$bin/grep"
  printf '#!%s\necho 1000\n' "$BASH" >"$bin/id"
  printf '#!%s\nexit 1\n' "$BASH" >"$bin/dpkg-query"
  printf '#!%s\necho "apt-get $*" >>"%s/apt-get.log"\n' "$BASH" "$work" >"$bin/apt-get"
  case $1 in
    sudo_lets_in) printf '#!%s\n"$@"\n' "$BASH" >"$bin/sudo" ;;
    sudo_refuses) printf '#!%s\necho "user is not in the sudoers file." >&2; exit 1\n' "$BASH" >"$bin/sudo" ;;
    no_sudo) ;;
  esac
  chmod 755 "$bin"/*
  echo "$bin"
}

packages="g++ cmake ninja-build pkg-config libncurses-dev libsdl2-dev libx11-dev ncurses-term"
for case in sudo_lets_in sudo_refuses no_sudo; do
  rm -f "$work/apt-get.log"
  status=0
  PATH=$(stand_ins $case) "$BASH" "$setup" play >"$work/stdout" 2>"$work/stderr" </dev/null ||
    status=$?
  said=$(cat "$work/stdout" "$work/stderr")
  if [[ $case == sudo_lets_in ]]; then
    [[ $status -eq 0 ]] && grep -q "apt-get install -y -q --no-install-recommends $packages" "$work/apt-get.log" ||
      fail "$case: status $status, apt-get: $(cat "$work/apt-get.log" 2>/dev/null): $said"
  else
    [[ $status -eq 1 ]] && grep -qF "  apt-get update && apt-get install -y --no-install-recommends $packages" "$work/stderr" ||
      fail "$case: status $status, no command to run as root: $said"
    [[ ! -e $work/apt-get.log ]] || fail "$case: apt-get ran: $(cat "$work/apt-get.log")"
  fi
done

((failures == 0))
