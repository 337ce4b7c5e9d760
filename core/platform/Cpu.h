// What the processor offers beyond the build's baseline, asked once.
#pragma once

namespace fadrix {

// True where AVX2 kernels may run: an x86 processor that has it.
bool CpuHasAvx2();
// True where AVX-512 (foundation) kernels may run.
bool CpuHasAvx512();

}  // namespace fadrix
