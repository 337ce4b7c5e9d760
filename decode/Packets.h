// One message a packet over a SOCK_SEQPACKET socket, with at most one
// descriptor riding along (SCM_RIGHTS).
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "decode/SafeFile.h"

namespace fadrix::decode {

// Sends `size` bytes and, when fd >= 0, that descriptor. Never raises
// SIGPIPE; true when the whole packet went.
bool SendPacket(int socket, const void* data, size_t size, int fd);

// Receives one packet into `data` (at most `size` bytes). The first
// descriptor that came with it lands in `fd`; any others are closed. Returns
// the packet's length, 0 when the other end has closed, -1 on errors.
// `truncated` reports a packet or control data larger than expected.
ssize_t ReceivePacket(int socket, void* data, size_t size, TFileDescriptor& fd, bool* truncated = nullptr,
                      int flags = 0);

}  // namespace fadrix::decode
