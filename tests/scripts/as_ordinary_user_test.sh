#!/usr/bin/env bash
# What runs as an ordinary user when root runs it, from a folder closed to
# every other user, as a clone under /root is: the command, the files it is
# given and the suppressions it names are copied where nobody reaches them,
# and it runs as nobody. Skipped (77) for an ordinary user.
set -euo pipefail
source_tree=$1
[[ $(id -u) -eq 0 ]] || exit 77
closed=$(mktemp -d "${TMPDIR:-/tmp}/eir-closed-XXXXXX")
trap 'rm -rf "$closed"' EXIT
chmod 700 "$closed"

source "$(dirname "$0")/../support/failures.sh"

cat >"$closed/probe" <<'PROBE'
#!/bin/sh
# Who runs, and whether what it was given is there for it.
id -un
test -x "$EIR_E2E_GAME" && [ "${EIR_E2E_GAME##*/}" = eight-in-a-row ] && echo game
case $LSAN_OPTIONS in *"suppressions='"*) ;; *) exit 1 ;; esac
path=${LSAN_OPTIONS#*suppressions=\'}
test -r "${path%%\'*}" && echo suppressions
echo "$@"
PROBE
printf '#!/bin/sh\n' >"$closed/eight-in-a-row"
echo 'leak:nothing' >"$closed/lsan.supp"
chmod 755 "$closed/probe" "$closed/eight-in-a-row"

output=$(LSAN_OPTIONS="suppressions='$closed/lsan.supp':print_suppressions=0" \
  "$source_tree/scripts/as-ordinary-user" --again --copy "EIR_E2E_GAME=$closed/eight-in-a-row" \
  "$closed/probe" one 'two words' 2>&1) || fail "it did not run: $output"
expected=$(printf '%s\n' nobody game suppressions 'one two words')
if [[ $output == "$expected" ]]; then
  pass "from a closed folder, as nobody, with what it was given"
else
  fail "from a closed folder: $output"
fi

((failures == 0))
