#pragma once
// A folder with a file by the name of SDL's library that is no library: on
// LD_LIBRARY_PATH, it is what the dynamic loader finds where SDL is not
// installed or is broken, so that the game's speaker cannot load SDL.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "support/temporary_folder.h"

namespace eir::testing {

class WithoutSdl {
 public:
  WithoutSdl() : directory_(MakeTemporaryFolder("eir-without-sdl")) {
    if (directory_.empty()) {
      throw std::runtime_error("no temporary folder");
    }
    std::ofstream(directory_ / "libSDL2-2.0.so.0") << "not a library\n";
  }
  ~WithoutSdl() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  WithoutSdl(const WithoutSdl&) = delete;
  WithoutSdl& operator=(const WithoutSdl&) = delete;

  // For a program's environment.
  std::string Setting() const { return "LD_LIBRARY_PATH=" + directory_.string(); }

 private:
  std::filesystem::path directory_;
};

}  // namespace eir::testing
