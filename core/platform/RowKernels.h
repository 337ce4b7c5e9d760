// The row kernels of nearest-neighbour stretching, below the bitmap: which
// source pixel each destination pixel of one axis takes, and the gather that
// builds one destination row from one source row with such a map.
//
// A map is monotonic: it never runs up and down, so the indices that fall off
// a source lie at its two ends. The kernels know nothing of bitmaps, device
// contexts or clips; StretchBlt clips first and hands them proper spans.
#pragma once

#include <cstdint>
#include <span>

namespace fadrix {

// The axis a walk runs along. Shrinking, columns and rows take different
// pixels: the platform's two walks differ.
enum class TAxis { Columns, Rows };

// One axis of a COLORONCOLOR stretch. The destination block has |dstLen|
// pixels and the source block |srcLen| (negative lengths mirror). For the
// destination pixels first .. first + map.size() - 1, counted from the block's
// lowest coordinate, map[k] receives the source pixel taken, counted from the
// source block's lowest coordinate (0 .. |srcLen| - 1).
void StretchAxisMap(TAxis axis, int srcLen, int dstLen, int first, std::span<int> map);

// The same walk as an object: set up once per call and axis, then filled for
// any run of destination indices (in the block's own counting, as above)
// without walking the part before it. Lengths 0 fill nothing.
class TStretchWalk {
 public:
  TStretchWalk(TAxis axis, int srcLen, int dstLen);
  void Fill(std::int64_t first, std::span<int> map) const;

 private:
  bool FMirror = false;
  std::uint64_t FDstLen = 0, FTwoS = 0, FDen = 0, FStepQ = 0, FStepR = 0, FPhase = 0;
};

// One row of a stretch: out[k] = in[m[k]] for k < n, where m runs one way
// (never up and down) and every m[k] is below `limit`, the pixels readable
// at `in`. out and in do not overlap.
using TGatherRow = void (*)(std::uint32_t* out, const std::uint32_t* in, const int* m, int n, int limit);
void GatherRowPortable(std::uint32_t* out, const std::uint32_t* in, const int* m, int n, int limit);
// The AVX2 kernel, or null where the processor lacks AVX2.
TGatherRow GatherRowAvx2();
// The fastest kernel this processor runs.
TGatherRow GatherRowKernel();

// out[k] = in[k] for k < n with stores that pass by the caches, for frames
// too large to stay in them: the lines written are not read first. out and
// in do not overlap. The stores are weakly ordered: StreamFence() before
// another thread may look at them.
void StreamPixels(std::uint32_t* out, const std::uint32_t* in, std::size_t n);
void StreamFence();

}  // namespace fadrix
