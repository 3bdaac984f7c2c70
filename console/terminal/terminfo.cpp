#include "console/terminal/terminfo.h"

#include <term.h>

namespace eir {

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  std::string bytes;
  for (const char* at = value; *at != 0; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      while (*at != 0 && *at != '>') {
        ++at;
      }
      if (*at == 0) {
        break;
      }
      continue;
    }
    bytes += *at;
  }
  return bytes;
}

}  // namespace eir
