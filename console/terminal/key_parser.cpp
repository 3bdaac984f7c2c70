#include "console/terminal/key_parser.h"

namespace eir {

KeyParser::KeyParser(std::vector<KeyString> key_strings) : key_strings_(std::move(key_strings)) {}

void KeyParser::Frame(bool paused, std::vector<DecodedKey>& keys) {
  while (!pending_.empty()) {
    Framed framed = FrameKey(pending_, key_strings_, paused);
    if (framed.kind == Framed::Kind::kIncomplete) {
      return;
    }
    if (framed.kind == Framed::Kind::kKey) {
      keys.push_back(std::move(framed.key));
    }
    pending_.erase(0, framed.length);
  }
}

std::vector<DecodedKey> KeyParser::Add(std::string_view bytes) {
  std::vector<DecodedKey> keys;
  pending_ += bytes;
  Frame(false, keys);
  return keys;
}

std::vector<DecodedKey> KeyParser::Timeout() {
  std::vector<DecodedKey> keys;
  Frame(true, keys);
  return keys;
}

}  // namespace eir
