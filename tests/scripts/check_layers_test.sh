#!/usr/bin/env bash
# The layer check passes on the tree as it is, and each of its rules fails
# when one include that breaks it is added to a copy of the tree.
set -euo pipefail
source_tree=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/eir-layers-XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../support/failures.sh"

copy_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/scripts"
  cp "$source_tree/scripts/check-layers" "$work/tree/scripts/"
  cp -r "$source_tree/core" "$source_tree/screens" "$source_tree/play" "$source_tree/text" \
    "$source_tree/console" "$work/tree/"
}

copy_tree
"$work/tree/scripts/check-layers" >/dev/null 2>"$work/stderr" ||
  fail "the tree as it is: $(cat "$work/stderr")"

# file to add the include to | the include
while IFS='|' read -r file include; do
  copy_tree
  printf '%s\n' "$include" >>"$work/tree/$file"
  if "$work/tree/scripts/check-layers" >/dev/null 2>"$work/stderr"; then
    fail "$file with $include passed"
  elif ! grep -q -F "$file" "$work/stderr"; then
    fail "$file with $include: the line was not named: $(cat "$work/stderr")"
  else
    pass "$file with $include"
  fi
done <<'CASES'
play/game_play.cpp|#include "console/terminal/session.h"
screens/title_menu.cpp|#include <SDL.h>
console/console.cpp|#include "console/picture/picture_io.h"
console/console.h|#include "support/headless.h"
core/pair_table.cpp|#include "console/console.h"
text/cp866.h|#include "core/board.h"
screens/game_screen.cpp|#include "play/game_state.h"
console/picture/picture_io.cpp|#include "console/window/window_io.h"
console/process/run_front_end.cpp|#include "console/terminal/terminal_io.h"
console/tones/tone_track.cpp|#include <SDL.h>
console/web/web_io.cpp|#include "console/window/window_io.h"
console/terminal/presenter.cpp|#include "console/web/page.h"
console/window/window_session.cpp|#include "console/sound/sdl_library.h"
console/web/web_speaker.cpp|#include "console/sound/speaker_state.h"
CASES

((failures == 0))
