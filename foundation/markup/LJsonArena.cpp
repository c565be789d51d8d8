#include "foundation/markup/LJsonArena.h"

#include <windows.h>

#include <new>

#include "foundation/memory/LMemory.h"

namespace {

// Chunks grow from the first size to the largest by doubling; a piece larger than a quarter of the
// current chunk size gets a chunk of its own.
constexpr size_t kFirstChunkSize = 16 * 1024;
constexpr size_t kLargestChunkSize = 1024 * 1024;

// Chunks of the largest size are kept for the next document, up to this many: a large tree would
// otherwise be written into freshly mapped pages every time, and first touching a page costs more than
// filling it.
constexpr uint32_t kCachedChunkLimit = 32;

} // namespace

struct LJsonArena::Chunk {
    Chunk* next;
    size_t size; // bytes behind the header
};

namespace {

SRWLOCK g_cacheLock = SRWLOCK_INIT;
LJsonArena::Chunk* g_cachedChunks = nullptr;
uint32_t g_cachedCount = 0;

} // namespace

LJsonArena::Chunk* LJsonArena::TakeCachedChunk()
{
    AcquireSRWLockExclusive(&g_cacheLock);
    Chunk* chunk = g_cachedChunks;
    if (chunk) {
        g_cachedChunks = chunk->next;
        --g_cachedCount;
    }
    ReleaseSRWLockExclusive(&g_cacheLock);
    return chunk;
}

void LJsonArena::FreeChunk(Chunk* chunk)
{
    if (chunk->size == kLargestChunkSize) {
        AcquireSRWLockExclusive(&g_cacheLock);
        bool kept = g_cachedCount < kCachedChunkLimit;
        if (kept) {
            chunk->next = g_cachedChunks;
            g_cachedChunks = chunk;
            ++g_cachedCount;
        }
        ReleaseSRWLockExclusive(&g_cacheLock);
        if (kept)
            return;
    }
    LFree(chunk);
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
    constexpr size_t kHeader = (sizeof(Chunk) + 7) & ~size_t(7);
    if (size > 0x7FFFFFFFu)
        return nullptr;
    bool own = size > m_nextChunkSize / 4;
    size_t room = own ? size : m_nextChunkSize;
    Chunk* chunk = room == kLargestChunkSize ? TakeCachedChunk() : nullptr;
    if (!chunk)
        chunk = static_cast<Chunk*>(LMalloc(kHeader + room));
    if (!chunk)
        return nullptr;
    chunk->size = room;
    char* piece = reinterpret_cast<char*>(chunk) + kHeader;
    if (own && m_chunks) {
        // Behind the newest chunk, whose free room stays in use.
        chunk->next = m_chunks->next;
        m_chunks->next = chunk;
        return piece;
    }
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_next = piece + size;
    m_end = piece + room;
    if (!own && m_nextChunkSize < kLargestChunkSize)
        m_nextChunkSize *= 2;
    return piece;
}
