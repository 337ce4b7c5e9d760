// The decoding helper's confinement, entered once its decoders are ready.
//
// Limits (setrlimit): address space, no core files, few descriptors; the
// processor time of each picture is set per request. Then the file system
// becomes read-only and limited to what decoders read lazily (fonts, shared
// libraries, their configuration) through Landlock, and a seccomp allow-list
// keeps only the system calls that reading a descriptor, computing, mapping
// memory and answering over the inherited socket need: no network, no new
// processes, no exec. Without Landlock (older kernels) opening files is
// refused altogether instead.
#pragma once

namespace fadrix::decode {

// Address-space limit in bytes; 0 leaves it. Ignored under AddressSanitizer,
// whose shadow memory needs terabytes of address space.
void SetProcessLimits(long long addressSpaceBytes);

// Processor time from now on, for one picture; exceeding it ends the
// process with SIGXCPU.
void SetCpuBudget(unsigned seconds);

// Landlock, then seccomp. Returns false when seccomp could not be installed
// (the helper must not serve then).
bool EnterSandbox();

}  // namespace fadrix::decode
