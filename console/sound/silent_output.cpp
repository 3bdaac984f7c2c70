/*
 * Accepts tones and drops them, leaving the clock and `problem` unused, so opening needs no device
 * and `Problem` has nothing to report.
 */
#include "console/sound/silent_output.h"

namespace eir {
namespace {

class SilentOutput final : public SoundOutput {
 public:
  void Play(int /*frequency_hz*/, Nanoseconds /*start*/, Nanoseconds /*duration*/) override {}
  void StopAt(Nanoseconds /*time*/) override {}
  void Silence() override {}
  std::optional<std::string> Problem() override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<SoundOutput> OpenSilentOutput(Clock& /*clock*/, std::string& /*problem*/) {
  return std::make_unique<SilentOutput>();
}

}  // namespace eir
