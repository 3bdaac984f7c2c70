// The key parser under libFuzzer: bytes as a terminal might send them, in
// reads of any length with pauses between some, under one of the usual
// descriptions' key strings. The machine's step must always take at least
// one byte and never more than it has, never wait once paused, and never
// drop a break or a suspension; every key must be one the console takes
// and look like a cursor key to the game only if it is one (or its
// letter); how the bytes were split into reads must not matter; and after
// the last pause nothing waits and a Down comes through whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "console/terminal/key_framer.h"
#include "console/terminal/key_parser.h"

namespace eir {
namespace {

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "key parser: %s\n", what);
    std::abort();
  }
}

// Key strings as descriptions of Debian's terminfo give them: none beyond
// the usual forms, xterm's, rxvt's and the Linux console's.
const std::vector<KeyString>& Description(std::size_t which) {
  static const std::vector<KeyString> kDescriptions[] = {
      {},
      {{"\x1bOA", "kcuu1"},
       {"\x1bOB", "kcud1"},
       {"\x1bOP", "kf1"},
       {"\x1b[15~", "kf5"},
       {"\x1b[1;2D", "kLFT"},
       {"\x1bOM", "kent"}},
      {{"\x1b[A", "kcuu1"},
       {"\x1b[7~", "khome"},
       {"\x1b[8~", "kend"},
       {"\x1bOw", "kend"},
       {"\x1b[d", "kLFT"},
       {"\x1b[Z", "kcbt"}},
      {{"\x1b[[A", "kf1"}, {"\x1b[[E", "kf5"}, {"\x1b[1~", "khome"}, {"\x1b[3~", "kdch1"}},
  };
  return kDescriptions[which];
}

bool IsCursorKeyOrItsLetter(const std::string& key) {
  for (const std::string& cursor : {keys::kUp, keys::kDown, keys::kLeft, keys::kRight}) {
    if (key == cursor) {
      return true;
    }
  }
  return key.size() == 1;  // H, P, K or M typed
}

void CheckKey(const DecodedKey& key) {
  if (key.action != DecodedKey::Action::kInput || key.event.kind != InputEvent::Kind::kKey) {
    return;
  }
  const std::string& k = key.event.key;
  Check((k.size() == 1 && k[0] != 0) || (k.size() == 2 && k[0] == 0),
        "a key string that ReadKey never gives");
  const bool looks_like_cursor = std::string_view("HPKM").find(k.back()) != std::string_view::npos;
  Check(!looks_like_cursor || IsCursorKeyOrItsLetter(k), "a key that looks like a cursor key");
}

// The machine's steps over what waits, as the parser takes them, with
// what each step may do.
void StepThrough(std::string& pending, const std::vector<KeyString>& described, bool paused) {
  while (!pending.empty()) {
    const Framed framed = FrameKey(pending, described, paused);
    if (framed.kind == Framed::Kind::kIncomplete) {
      Check(!paused, "incomplete after a pause");
      return;
    }
    Check(framed.length >= 1 && framed.length <= pending.size(), "a step of no bytes or too many");
    const std::string_view taken = std::string_view(pending).substr(0, framed.length);
    for (const char byte : taken) {
      if (byte == 3 || byte == 26) {
        const bool given = framed.kind == Framed::Kind::kKey && framed.length == 1;
        Check(given, "a break or a suspension lost");
      }
    }
    if (framed.kind == Framed::Kind::kKey) {
      CheckKey(framed.key);
    }
    pending.erase(0, framed.length);
  }
}

void Append(std::vector<DecodedKey>& keys, const std::vector<DecodedKey>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
}

}  // namespace
}  // namespace eir

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace eir;
  // The terminal's bytes come from the front of the input, how they are
  // read from its end.
  FuzzedDataProvider input(data, size);
  const std::vector<KeyString>& described =
      Description(input.ConsumeIntegralInRange<std::size_t>(0, 3));
  KeyParser in_reads(described);
  KeyParser byte_by_byte(described);
  std::vector<DecodedKey> read_keys;
  std::vector<DecodedKey> byte_keys;
  std::string pending;
  while (input.remaining_bytes() > 0) {
    const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    const bool pause = input.ConsumeBool();
    const std::string read = input.ConsumeBytesAsString(length);
    Append(read_keys, in_reads.Add(read));
    for (const char byte : read) {
      Append(byte_keys, byte_by_byte.Add(std::string_view(&byte, 1)));
    }
    pending += read;
    StepThrough(pending, described, false);
    if (pause) {
      Append(read_keys, in_reads.Timeout());
      Append(byte_keys, byte_by_byte.Timeout());
      StepThrough(pending, described, true);
      Check(!in_reads.Pending(), "bytes wait after a pause");
    }
  }
  Append(read_keys, in_reads.Timeout());
  Append(byte_keys, byte_by_byte.Timeout());
  Check(read_keys == byte_keys, "the keys depend on how the bytes were read");
  Check(!in_reads.Pending(), "bytes wait after the last pause");
  const std::vector<DecodedKey> down = in_reads.Add("\x1b[B");
  Check(down.size() == 1 && down[0].event.key == keys::kDown, "a Down after it is not whole");
  return 0;
}
