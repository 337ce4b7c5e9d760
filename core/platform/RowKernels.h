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
#include <vector>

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

// A shrinking row map (strictly increasing: each source pixel taken at most
// once) cut into windows of 16 source pixels: window i takes the pixels of
// in[From .. From + 15] whose bits are set in Mask, in order, to out[To] on.
// Windows run left to right and only those that take a pixel are listed.
struct TShrinkWindow {
  std::int32_t From, To;
  std::uint32_t Mask;
};
// Windows of map[0 .. n - 1], appended to `windows`; false (nothing
// appended) when the map is not strictly increasing.
bool ShrinkWindows(const int* map, int n, std::vector<TShrinkWindow>& windows);
// One row through such windows: out[k] = in[map[k]] for k < n. Every source
// index lies below `limit`, the pixels readable at `in`; nothing is read at
// or past it, nothing written at or past out + n.
using TShrinkRow = void (*)(std::uint32_t* out, const std::uint32_t* in, const TShrinkWindow* windows, int count,
                            int n, int limit);
void ShrinkRowPortable(std::uint32_t* out, const std::uint32_t* in, const TShrinkWindow* windows, int count, int n,
                       int limit);
// With AVX-512 each window is one load, one compress and one store; null
// where the processor lacks it.
TShrinkRow ShrinkRowAvx512();

}  // namespace fadrix
