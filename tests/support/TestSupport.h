// Shared test helpers: reference data, pattern bitmaps, image comparison.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Region.h"
#include "platform/RowKernels.h"

namespace fadrix::test {

std::string DataPath(const std::string& relative);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// The axis of a data line or case table: 'x' columns, 'y' rows.
inline TAxis AxisOf(char c) { return c == 'x' ? TAxis::Columns : TAxis::Rows; }

// The reference pattern: blue = x & 255, green = y & 255,
// red = 0x80 | (x >> 8) << 4 | (y >> 8), fourth byte 0xA5.
void FillPattern(TBitmap& bmp);
// Deterministic noise, different for each seed; the fourth byte varies too.
void FillNoise(TBitmap& bmp, std::uint32_t seed);
void FillSolid(TBitmap& bmp, std::uint32_t bgrx);

// Top-down rows, 1 where the region holds the pixel (x, y) of a w x h area.
std::vector<std::uint8_t> RegionMask(const TRegion& rgn, int w, int h);

// Writes a 32-bit bitmap as PNG (RGBA, fourth byte as alpha).
bool WritePng(const TBitmap& bmp, const std::string& path);

// Equal size and pixels; on failure names the first differing pixel and
// writes both bitmaps as PNG under the build folder.
// Names a test case of a size parameter "WxH".
inline std::string SizeName(const ::testing::TestParamInfo<TPoint>& info) {
  return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

// Runs `command` through the shell: its exit status (-1 when it did not exit
// normally) and what it wrote to standard output.
struct TCommandResult {
  int Status;
  std::string Out;
};
TCommandResult RunCommand(const std::string& command);

// Width and height from a PNG file's header; (0, 0) when it has none.
std::pair<int, int> PngSize(const std::string& path);

::testing::AssertionResult BitmapsEqual(const TBitmap& actual, const TBitmap& expected,
                                        const std::string& name);

}  // namespace fadrix::test
