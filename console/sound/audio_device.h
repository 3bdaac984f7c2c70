#pragma once
// What the speaker's thread asks of a sound library's audio: started once,
// then a device opened for each sound and closed after it. SDL's is the
// game's (`sdl_device.h`); the tests give one of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "console/expected.h"

namespace eir {

// Renders the next block; called on the device's own thread, as often as
// the device plays a block.
using RenderBlock = void (*)(void* listener, std::span<std::int16_t> block);

// An open device: it asks for blocks from the moment it opens.
class AudioDevice {
 public:
  // Closes it: no block is asked for once this returns.
  virtual ~AudioDevice() = default;
  // It went away (unplugged, the sound server ended) while it goes on
  // asking for blocks, and drops them.
  virtual bool lost() const = 0;
};

class AudioSystem {
 public:
  // Lets the library's audio go.
  virtual ~AudioSystem() = default;
  // The default device, playing at once what `render` renders, or why it
  // cannot be had.
  virtual Expected<std::unique_ptr<AudioDevice>> Open(RenderBlock render, void* listener) = 0;
};

// Loads the library and starts its audio, or says why it cannot. Like
// every call of these, it may wait on the sound server however long it
// takes to answer.
using StartAudio = std::function<Expected<std::unique_ptr<AudioSystem>>()>;

}  // namespace eir
