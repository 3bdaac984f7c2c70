#pragma once
// The driver that always opens and plays nothing: the last of the table, so
// that the game runs at its own pace without a device.

#include "console/sound/sound_driver.h"

namespace eir {

std::unique_ptr<SoundOutput> OpenSilentOutput(Clock& clock, std::string& problem);

}  // namespace eir
