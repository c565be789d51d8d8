// The sources the HEIF boxes are read from, and the box headers and big-endian numbers.
#include "codecs/heif/HeifBoxes.h"

#include "codecs/heif/HeifBoxFields.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryReadStream.h"

HeifStreamSource::HeifStreamSource(LComStream* stream)
{
    m_file = dynamic_cast<LFileReadStream*>(stream);
    if (!m_file)
        m_memory = dynamic_cast<LMemoryReadStreamBase*>(stream);
}

uint32_t HeifStreamSource::Read(void* buffer, uint32_t count)
{
    if (m_file)
        return m_file->ReadBytes(buffer, count);
    return m_memory ? uint32_t(m_memory->ReadRaw(buffer, count)) : 0;
}

uint64_t HeifStreamSource::Tell()
{
    if (m_file)
        return m_file->Tell();
    return m_memory ? m_memory->Position() : 0;
}

bool HeifStreamSource::Seek(uint64_t position)
{
    if (position > Size())
        return false;
    if (m_file)
        return m_file->SeekTo(position);
    if (!m_memory)
        return false;
    m_memory->SetPosition(position);
    return true;
}

uint64_t HeifStreamSource::Size()
{
    if (m_file)
        return m_file->Size();
    return m_memory ? m_memory->Size() : 0;
}

void HeifBytes::Free()
{
    LFree(data);
    data = nullptr;
    size = 0;
}

bool ReadBigEndianN(HeifSource& source, uint32_t byteCount, uint64_t& value)
{
    if (byteCount > 8)
        return false;
    uint8_t bytes[8];
    if (byteCount && source.Read(bytes, byteCount) != byteCount)
        return false;
    uint64_t result = 0;
    for (uint32_t i = 0; i < byteCount; ++i)
        result = result << 8 | bytes[i];
    value = result;
    return true;
}

bool ReadBoxHeader(HeifSource& source, uint32_t& type, uint64_t& size)
{
    uint32_t size32 = 0, boxType = 0;
    if (!Read32(source, size32) || !Read32(source, boxType))
        return false;
    uint64_t boxSize = size32;
    if (size32 == 1 && !ReadBigEndianN(source, 8, boxSize))
        return false;
    type = boxType;
    size = boxSize;
    return true;
}

bool ReadFullBoxHeader(HeifSource& source, uint8_t& version, uint32_t& flags)
{
    uint32_t word = 0;
    if (!Read32(source, word))
        return false;
    version = uint8_t(word >> 24);
    flags = word & 0xFFFFFF;
    return true;
}
