/*
 * Checks how a problem report is shortened to one line of a given width. A report that fits stays
 * whole; a longer one is cut at a colon, or failing that between words with "..." added.
 */
#include "console/process/problem_line.h"

#include <gtest/gtest.h>

namespace eir {
namespace {

TEST(ProblemLine, FitsAnEightyColumnTerminalAfterTheProgramsName) {
  // An 80-column terminal, after the program's name.
  const std::size_t width = 80 - std::string("eight-in-a-row: ").size();
  // The name takes 16 characters, which leaves 64. The libpipewire report is cut at its colon
  // after 45 characters, since the next one comes only after 67. The report without a later colon
  // is not cut back to "no sound": it keeps whole words, 59 characters and the dots making 62,
  // where one more word would make 66.
  const struct {
    const char* problem;
    const char* line;
  } cases[] = {
      {"no sound: dsp: No such audio device", "no sound: dsp: No such audio device"},
      // What SDL says on a machine with neither a sound server nor a card.
      {"no sound: ALSA: Couldn't open audio device: No such file or directory",
       "no sound: ALSA: Couldn't open audio device"},
      {"no sound: Failed loading libpipewire-0.3.so.0: libpipewire-0.3.so.0: cannot open shared "
       "object file: No such file or directory",
       "no sound: Failed loading libpipewire-0.3.so.0"},
      {"no sound: a reason that goes on and on without any colon to cut it at, far too long",
       "no sound: a reason that goes on and on without any colon to..."},
      {"the sound device stopped working; the game went on silent",
       "the sound device stopped working; the game went on silent"},
  };
  for (const auto& c : cases) {
    const std::string line = ProblemLine(c.problem, width);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), width) << line;
  }
}

}  // namespace
}  // namespace eir
