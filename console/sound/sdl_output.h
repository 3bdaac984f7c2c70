#pragma once
// The driver on SDL2's audio subsystem: a square wave through the default
// sound device, which is open only while there is something to hear.
//
// Only SDL's audio subsystem is touched (initialised, and let go on
// closing), so that a front end may use SDL's video in the same process.

#include <chrono>

#include "console/sound/sound_driver.h"

namespace eir {

// Settings for the whole process, made while it has one thread.
void PrepareSdlOutput();
std::unique_ptr<SoundOutput> OpenSdlOutput(Clock& clock, std::string& problem);

// The choices behind the driver's timing.
namespace sdl_output {
inline constexpr int kSampleRate = 48000;
// SDL's own buffer, small: SDL's PulseAudio backend keeps one more of it in
// front of the server's.
inline constexpr int kBufferSamples = 240;  // 5 ms
// What the sound server keeps ready in front of the device, which is what
// bridges a stall of the game's sound thread: 20 ms stayed whole through
// PulseAudio on a busy machine where 4 and 10 ms broke up.
inline constexpr int kServerBufferMs = 20;
// From a tone's start on the console's clock until it is heard: both
// buffers, and a few milliseconds for a tone handed over late.
inline constexpr std::chrono::nanoseconds kDelay = std::chrono::milliseconds(26);
// The device stays open this long after a sound, so that a run of key
// presses does not open it again for each tone.
inline constexpr std::chrono::nanoseconds kKeepOpenAfterSound = std::chrono::milliseconds(500);
}  // namespace sdl_output

}  // namespace eir
