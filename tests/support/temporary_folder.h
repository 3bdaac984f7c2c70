#pragma once
// A folder of a test's own under the system's temporary one.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace eir::testing {

// Makes `<temporary folder>/<prefix>-XXXXXX`; empty when it cannot.
inline std::string MakeTemporaryFolder(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) == nullptr ? std::string() : pattern;
}

}  // namespace eir::testing
