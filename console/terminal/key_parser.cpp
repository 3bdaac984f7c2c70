#include "console/terminal/key_parser.h"

namespace eir {

KeyParser::KeyParser(std::vector<KeyString> key_strings) : key_strings_(std::move(key_strings)) {}

void KeyParser::Frame(bool paused, std::vector<DecodedKey>& keys) {
  // Erased once, at the end: erased key by key, a read of many keys would
  // cost the square of its length.
  std::size_t framed_up_to = 0;
  while (framed_up_to < pending_.size()) {
    Framed framed = FrameKey(std::string_view(pending_).substr(framed_up_to), key_strings_, paused);
    if (framed.kind == Framed::Kind::kIncomplete) {
      break;
    }
    if (framed.kind == Framed::Kind::kKey) {
      keys.push_back(std::move(framed.key));
    }
    framed_up_to += framed.length;
  }
  pending_.erase(0, framed_up_to);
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
