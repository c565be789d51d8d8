#include "foundation/markup/LJsonArena.h"

#include <windows.h>

#include <cstdint>
#include <new>

#include "foundation/memory/LMemory.h"

namespace {

// Chunks grow from the first size to the largest by doubling; a piece larger than a quarter of the
// current chunk size gets a chunk of its own.
constexpr size_t kFirstChunkSize = 16 * 1024;
constexpr size_t kLargestChunkSize = 1024 * 1024;

// Freed chunks of at least the smallest kept size are kept for the next document, up to the budget in
// all: a large tree would otherwise be written into freshly mapped pages every time, and first touching
// a page costs more than filling it.
constexpr size_t kSmallestKeptSize = 64 * 1024;
constexpr size_t kKeptBudget = 64 * 1024 * 1024;

} // namespace

struct LJsonArena::Chunk {
    Chunk* next;
    size_t size; // bytes behind the header
};

namespace {

constexpr size_t kHeader = (sizeof(LJsonArena::Chunk) + 15) & ~size_t(15);

SRWLOCK g_keptLock = SRWLOCK_INIT;
LJsonArena::Chunk* g_kept = nullptr;
size_t g_keptBytes = 0;

char* Payload(LJsonArena::Chunk* chunk)
{
    return reinterpret_cast<char*>(chunk) + kHeader;
}

} // namespace

LJsonArena::Chunk* LJsonArena::TakeChunk(size_t size)
{
    // A kept chunk serves a request of up to eight times less, so that one large block is not spent on
    // a small request.
    size_t largest = size > kLargestChunkSize / 8 ? (size > SIZE_MAX / 8 ? SIZE_MAX : size * 8) : kLargestChunkSize;
    AcquireSRWLockExclusive(&g_keptLock);
    Chunk** link = &g_kept;
    while (*link && ((*link)->size < size || (*link)->size > largest))
        link = &(*link)->next;
    Chunk* chunk = *link;
    if (chunk) {
        *link = chunk->next;
        g_keptBytes -= chunk->size;
    }
    ReleaseSRWLockExclusive(&g_keptLock);
    if (chunk)
        return chunk;
    chunk = static_cast<Chunk*>(LMalloc(kHeader + size));
    if (chunk)
        chunk->size = size;
    return chunk;
}

void LJsonArena::FreeChunk(Chunk* chunk)
{
    if (chunk->size >= kSmallestKeptSize) {
        AcquireSRWLockExclusive(&g_keptLock);
        bool kept = g_keptBytes + chunk->size <= kKeptBudget;
        if (kept) {
            chunk->next = g_kept;
            g_kept = chunk;
            g_keptBytes += chunk->size;
        }
        ReleaseSRWLockExclusive(&g_keptLock);
        if (kept)
            return;
    }
    LFree(chunk);
}

void* LJsonArena::TakeBlock(size_t size, size_t& granted)
{
    Chunk* chunk = size <= 0x7FFFFFFFu ? TakeChunk(size) : nullptr;
    if (!chunk)
        return nullptr;
    granted = chunk->size;
    return Payload(chunk);
}

void LJsonArena::GiveBlock(void* block)
{
    if (block)
        FreeChunk(reinterpret_cast<Chunk*>(static_cast<char*>(block) - kHeader));
}

LJsonArena* LJsonArena::Create()
{
    void* block = LMalloc(sizeof(LJsonArena));
    if (!block)
        return nullptr;
    auto* arena = new (block) LJsonArena;
    arena->m_nextChunkSize = kFirstChunkSize;
    return arena;
}

LJsonArena::~LJsonArena()
{
    Chunk* chunk = m_chunks;
    while (chunk) {
        Chunk* next = chunk->next;
        FreeChunk(chunk);
        chunk = next;
    }
}

void LJsonArena::Release()
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        this->~LJsonArena();
        LFree(this);
    }
}

void* LJsonArena::AllocateSlow(size_t size)
{
    if (size > 0x7FFFFFFFu)
        return nullptr;
    bool own = size > m_nextChunkSize / 4;
    Chunk* chunk = TakeChunk(own ? size : m_nextChunkSize);
    if (!chunk)
        return nullptr;
    char* piece = Payload(chunk);
    if (own && m_chunks) {
        // Behind the newest chunk, whose free room stays in use.
        chunk->next = m_chunks->next;
        m_chunks->next = chunk;
        return piece;
    }
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_next = piece + size;
    m_end = piece + chunk->size;
    if (!own && m_nextChunkSize < kLargestChunkSize)
        m_nextChunkSize *= 2;
    return piece;
}
