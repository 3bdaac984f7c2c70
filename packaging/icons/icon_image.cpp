#include "packaging/icons/icon_image.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <memory>

#include "console/display/palette.h"

namespace eir {
namespace {

// The cut: board cells (3, 3) to (5, 5) with the frame lines around them,
// screen rows 8 to 14 and columns 21 to 27.
constexpr int kTop = (8 - 1) * kDotsPerCellRow;
constexpr int kHeight = 7 * kDotsPerCellRow;
constexpr int kCentreX = ((21 - 1) * kDotsPerCellColumn + 27 * kDotsPerCellColumn) / 2;
// The screen's 720 x 400 dots fill a 4:3 frame, so a dot shows 1.35 times
// as high as it is wide: this width shows as wide as the cut is high.
constexpr int kWidth = kHeight * 3 * kScreenDotsWide / (4 * kScreenDotsHigh);
constexpr int kLeft = kCentreX - kWidth / 2;
// Samples per pixel along each side: enough to average the cut into 48
// pixels without losing the thin lines.
constexpr int kSamples = 8;

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> static_cast<unsigned>(shift)));
  }
}

void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                 const std::vector<std::uint8_t>& data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  AppendBigEndian(
      out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

}  // namespace

RgbImage BoardIcon(const DotImage& dots, int size) {
  RgbImage image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 3))};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<int, 3> sum{};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const int dot_x = kLeft + (x * kSamples + sx) * kWidth / (size * kSamples);
          const int dot_y = kTop + (y * kSamples + sy) * kHeight / (size * kSamples);
          const Rgb colour =
              kTextModeColours[dots[static_cast<std::size_t>(dot_y * kScreenDotsWide + dot_x)]];
          sum[0] += colour.red;
          sum[1] += colour.green;
          sum[2] += colour.blue;
        }
      }
      for (std::size_t channel = 0; channel < 3; ++channel) {
        image.rgb[static_cast<std::size_t>((y * size + x) * 3) + channel] =
            static_cast<std::uint8_t>(sum[channel] / (kSamples * kSamples));
      }
    }
  }
  return image;
}

bool WritePng(const std::string& path, const RgbImage& image) {
  // Each row starts with its filter type: 0, none.
  std::vector<std::uint8_t> raw;
  const auto row_bytes = static_cast<std::size_t>(image.size * 3);
  for (int y = 0; y < image.size; ++y) {
    raw.push_back(0);
    const auto row =
        image.rgb.begin() + static_cast<std::ptrdiff_t>(row_bytes * static_cast<std::size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(row_bytes));
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return false;
  }
  packed.resize(packed_size);

  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(image.size));
  AppendBigEndian(header, static_cast<std::uint32_t>(image.size));
  header.insert(header.end(),
                {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(file, "IHDR", header);
  AppendChunk(file, "IDAT", packed);
  AppendChunk(file, "IEND", {});

  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                            &std::fclose);
  return out && std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
}

}  // namespace eir
