// What the foundation's network helpers need of a connection of the network subsystem: sending bytes.
// The network subsystem implements it (a plain socket, or TLS once negotiated).
#pragma once

#include "foundation/threads/LTaskContext.h"

#include <cstdint>

class NetConnection {
public:
    virtual ~NetConnection() = default;
    // Sends count bytes, waiting at most timeoutMs; the result code (0 when everything was sent) is
    // written through result, which is returned.
    virtual int* Send(int* result, LTaskContext& task, const void* data, uint32_t count, uint32_t timeoutMs) = 0;
};
