// Per-window lists of message-handler records. Behaviour is attached to a window by adding a
// record {message, handler, key, context, extra}; the window offers every message to its list before
// its own handling. Records keep the order in which they were added; several may answer one message.
#pragma once

#include <windows.h>

#include <cstdint>

class LWindow;

// The message's two parameters, as the handler sees them (read only).
struct LMessageParams {
    WPARAM wparam;
    LPARAM lparam;
};

// The data a record carries for its handler; the handler may change it.
struct LHandlerData {
    uintptr_t key;     // an object for object records; (item id << 16 | command id) for mappings
    uintptr_t context; // a notification code, a colour, a brush...
    uintptr_t extra;   // a brush, a callback...
};

// Handler results: 0 not handled (the walk goes on), 1 handled (the walk stops), any other value a
// result for the message (the walk goes on; a later result replaces an earlier one).
using LMessageHandler = INT_PTR (*)(LWindow* window, const LMessageParams* params, LHandlerData* data);

struct LMessageRecord {
    LMessageRecord* next;
    UINT message;
    LMessageHandler handler;
    LHandlerData data;
    bool removed; // unlinked while a walk was running; freed when the outermost walk ends
};

class LMessageMap {
public:
    LMessageMap() = default;
    ~LMessageMap()
    {
        m_walkDepth = 0;
        Clear();
    }
    LMessageMap(const LMessageMap&) = delete;
    LMessageMap& operator=(const LMessageMap&) = delete;

    // Appends a record at the end of the list; false (nothing added) when no memory is left.
    bool Add(UINT message, LMessageHandler handler, uintptr_t key, uintptr_t context, uintptr_t extra);
    bool AddKeyed(UINT message, LMessageHandler handler, uintptr_t key, uintptr_t context)
    {
        return Add(message, handler, key, context, 0);
    }
    bool AddForObject(UINT message, LMessageHandler handler, const void* object)
    {
        return Add(message, handler, reinterpret_cast<uintptr_t>(object), 0, 0);
    }
    bool AddSimple(UINT message, LMessageHandler handler) { return Add(message, handler, 0, 0, 0); }

    // Unlinks and frees the first record of that message and handler and, when key is not 0, of that
    // key; nothing when none matches.
    void Remove(UINT message, LMessageHandler handler, uintptr_t key);
    // A record with this message, handler and key and with context 0 exists.
    bool Contains(UINT message, LMessageHandler handler, uintptr_t key) const;
    // Offers the message to every record of it, in list order (see the handler results above).
    INT_PTR Dispatch(LWindow* window, UINT message, WPARAM wparam, LPARAM lparam);
    // Frees every record.
    void Clear();

    bool IsEmpty() const;
    LMessageRecord* First() const { return m_head; }

private:
    void Sweep();

    LMessageRecord* m_head = nullptr;
    uint32_t m_walkDepth = 0;  // dispatches running on this list (handlers may dispatch again)
    bool m_hasRemoved = false; // records marked removed wait for the end of the outermost walk
};
