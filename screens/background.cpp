#include "screens/background.h"

#include <string>

namespace eir {

void FillBackground(Console& console) {
  console.SetColor(1, 0);
  const std::string background(1, static_cast<char>(kBackgroundCode));
  for (int i = 0; i < 1000; ++i) {
    console.Write(background);
  }
}

}  // namespace eir
