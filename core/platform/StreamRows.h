// Row copies into frames too big for the processor's cache. Such a frame's
// next reader (the copy to the screen, the frame after) finds it in memory
// anyway; stores that go past the cache spare reading each line before it is
// written over, a third of the memory traffic of a copy.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fadrix {

class TBitmap;

// Whether rows written into `Surface` go past the cache (by its size).
bool StreamsRows(const TBitmap& Surface);
// out[0 .. n - 1] = in[0 .. n - 1], past the cache where the processor can;
// out and in do not overlap. Another thread reads the rows only after this
// one called EndStreamedRows.
void StreamRow(std::uint32_t* out, const std::uint32_t* in, std::size_t n);
// StreamRow where `stream`, a copy through the cache otherwise.
void CopyRow(std::uint32_t* out, const std::uint32_t* in, std::size_t n, bool stream);
// Orders the rows this thread streamed before whatever it writes next.
void EndStreamedRows();

}  // namespace fadrix
