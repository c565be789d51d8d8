#include "imaging/FrameSource.h"

#include "foundation/memory/LMemory.h"

FrameSource::~FrameSource()
{
    LFree(m_block);
    for (FrameRecord* record = m_first; record;) {
        FrameRecord* next = record->next;
        LFree(record);
        record = next;
    }
}

void FrameSource::GetSelfPair(FrameSourcePair& out)
{
    out.source = this;
    out.value = 1;
}

const FrameRecord* FrameSource::Find(uint32_t index) const
{
    if (index == 0 || index > m_frameCount)
        return nullptr;
    const FrameRecord* record = m_first;
    for (uint32_t i = 1; record && i < index; ++i)
        record = record->next;
    return record;
}

LImageFormat FrameSource::GetFrameFormat(uint32_t index) const
{
    LImageFormat descriptor;
    if (const FrameRecord* record = Find(index))
        descriptor = record->format;
    else
        descriptor.Reset();
    return descriptor;
}

int32_t FrameSource::GetFrameBitDepth(uint32_t index) const
{
    const FrameRecord* record = Find(index);
    return record ? record->bitDepth : 0;
}

uint32_t FrameSource::GetFrameExtra(uint32_t index) const
{
    const FrameRecord* record = Find(index);
    return record ? record->extra[3] : 0;
}

bool FrameSource::AppendFrame(const LImageFormat& descriptor, int32_t bitDepth)
{
    auto* record = static_cast<FrameRecord*>(LMalloc(sizeof(FrameRecord)));
    if (!record)
        return false;
    record->next = nullptr;
    record->format = descriptor;
    record->bitDepth = bitDepth;
    for (uint32_t& word : record->extra)
        word = 0;
    if (m_last)
        m_last->next = record;
    else
        m_first = record;
    m_last = record;
    ++m_frameCount;
    return true;
}
