/*
 * Asks the processor for its vector features on the first query and answers later ones from the
 * stored result; on anything but x86 both stay false.
 */
#include "platform/Cpu.h"

namespace fadrix {

namespace {

struct TCpuFeatures {
  bool Avx2 = false, Avx512 = false;
};

const TCpuFeatures& Features() {
  static const TCpuFeatures features = [] {
    TCpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    f.Avx2 = __builtin_cpu_supports("avx2") != 0;
    f.Avx512 = __builtin_cpu_supports("avx512f") != 0;
#endif
    return f;
  }();
  return features;
}

}  // namespace

bool CpuHasAvx2() { return Features().Avx2; }

bool CpuHasAvx512() { return Features().Avx512; }

}  // namespace fadrix
