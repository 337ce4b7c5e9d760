// Rows of a one-pass frame shared between the composing thread and one
// helper thread.
//
// The rows 0 .. Count - 1 are cut into chunks taken in order from one counter,
// by the calling thread and, for frames of at least BandPixels() pixels, by a
// single helper thread that lives for the whole run. Every row is done exactly
// once, by one thread, so a frame whose rows depend only on the pictures is
// the same however the chunks fall. The caller never waits for the helper to
// start: if it is slow to wake (or serving another caller), the caller takes
// every chunk itself and the helper finds none left.
#pragma once

#include <cstdint>
#include <type_traits>

namespace fadrix {

// Frames of this many pixels and more are shared; 0 shares none. The default
// is a 3840 x 2160 frame: below it one thread keeps up with memory.
std::int64_t BandPixels();
void SetBandPixels(std::int64_t Pixels);

// Calls Rows(Context, From, To) for consecutive chunks [From, To) of
// [0, Count), each once; returns when all are done. Rows runs on this thread
// or the helper, never on both at once for the same rows; it must not
// throw.
using TRowsProc = void (*)(void* Context, int From, int To);
void RunRowBands(int Count, std::int64_t Pixels, TRowsProc Rows, void* Context);

// The same for any callable f(From, To).
template <typename F>
void ForRowBands(int Count, std::int64_t Pixels, F&& Rows) {
  using Fn = std::remove_reference_t<F>;
  RunRowBands(
      Count, Pixels, [](void* c, int from, int to) { (*static_cast<Fn*>(c))(from, to); },
      const_cast<void*>(static_cast<const void*>(&Rows)));
}

}  // namespace fadrix
