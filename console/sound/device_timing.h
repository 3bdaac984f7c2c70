#pragma once
// The choices behind the sound device's timing: what the speaker asks of
// SDL and of the sound server, and the fixed delay that follows from them.

#include <chrono>

namespace eir {

namespace sdl_device {
inline constexpr int kSampleRate = 48000;
// SDL's own buffer, small: SDL's PulseAudio backend keeps one more of it in
// front of the server's.
inline constexpr int kBufferSamples = 240;  // 5 ms
inline constexpr std::chrono::nanoseconds kBuffer =
    std::chrono::nanoseconds(std::chrono::seconds(kBufferSamples)) / kSampleRate;
// What the sound server keeps ready in front of the device, which is what
// bridges a stall of the game's sound thread: 20 ms stayed whole through
// PulseAudio on a busy machine where 4 and 10 ms broke up.
inline constexpr int kServerBufferMs = 20;
// From a tone's start on the console's clock until it is heard: both
// buffers, and a few milliseconds for a tone handed over late.
inline constexpr std::chrono::nanoseconds kDelay = std::chrono::milliseconds(26);
// The first block after the device starts goes into an empty stream and is
// heard almost at once.
inline constexpr std::chrono::nanoseconds kFirstBlockHeardAfter = std::chrono::milliseconds(2);
// A block rendered later waits behind the server's buffer and SDL's: this
// long at most until its last sample is heard.
inline constexpr std::chrono::nanoseconds kHeardAfterRendering =
    std::chrono::milliseconds(kServerBufferMs) + 2 * kBuffer + std::chrono::milliseconds(5);
// The device stays open this long after a sound, so that a run of key
// presses does not open it again for each tone.
inline constexpr std::chrono::nanoseconds kKeepOpenAfterSound = std::chrono::milliseconds(500);
}  // namespace sdl_device

}  // namespace eir
