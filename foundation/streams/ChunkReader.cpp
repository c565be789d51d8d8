#include "foundation/streams/ChunkReader.h"

#include "foundation/streams/LFileReadStream.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LString.h"
#include "foundation/text/StringConvert.h"

#include <cstring>

namespace {

uint16_t GetLE16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t GetLE32(const uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

uint64_t GetLE64(const uint8_t* at)
{
    return GetLE32(at) | (static_cast<uint64_t>(GetLE32(at + 4)) << 32);
}

// ReadStringToBuffer looks at no more text than 260 characters can take as UTF-8 (6 bytes each).
constexpr uint32_t kBufferTextBytes = 1560;

} // namespace

uint32_t ChunkReader::ReadInput(void* buffer, uint32_t count)
{
    uint32_t got = 0;
    if (m_memory) {
        const uint64_t left = m_position < m_size ? m_size - m_position : 0;
        got = count < left ? count : static_cast<uint32_t>(left);
        if (got)
            std::memcpy(buffer, m_memory + m_position, got);
    } else {
        got = m_input->ReadBytes(buffer, count);
    }
    m_position += got;
    return got;
}

bool ChunkReader::Open(LFileReadStream& input, uint32_t expectedKind)
{
    m_input = &input;
    m_memory = nullptr;
    m_size = input.Size();
    if (!input.IsOpen() || !input.SeekTo(0)) {
        m_good = false;
        return false;
    }
    return OpenInput(expectedKind);
}

bool ChunkReader::Open(const uint8_t* bytes, uint64_t size, uint32_t expectedKind)
{
    m_input = nullptr;
    m_memory = bytes;
    m_size = bytes ? size : 0;
    return OpenInput(expectedKind);
}

bool ChunkReader::OpenInput(uint32_t expectedKind)
{
    m_good = true;
    m_version = 0;
    m_revision = 0;
    m_root = ChunkHeader();
    m_position = 0;
    uint8_t header[kChunkStreamHeaderSize];
    if (!HasInput() || ReadInput(header, sizeof(header)) != sizeof(header) ||
        std::memcmp(header, kChunkStreamMagic, 4) != 0 || GetLE16(header + 4) != kChunkStreamVersion ||
        GetLE32(header + 6) != expectedKind) {
        m_good = false;
        return false;
    }
    m_version = kChunkStreamVersion;
    m_revision = GetLE16(header + 10);
    if (!ReadHeader(m_root, m_size) || m_root.tag != 0 || m_root.valueType != kChunkContainer) {
        m_good = false;
        return false;
    }
    return true;
}

bool ChunkReader::ReadHeader(ChunkHeader& header, uint64_t limit)
{
    if (!m_good)
        return false;
    uint8_t bytes[kChunkHeaderSize];
    if (ReadInput(bytes, sizeof(bytes)) != sizeof(bytes)) {
        m_good = false;
        return false;
    }
    header.tag = GetLE16(bytes);
    header.valueType = GetLE16(bytes + 2);
    header.payloadLength = GetLE64(bytes + 4);
    header.payloadPosition = m_position;
    header.m_reader = this;
    // The payload must lie inside its container and inside the file.
    if (m_position > limit || header.payloadLength > limit - m_position || limit > m_size) {
        m_good = false;
        return false;
    }
    return true;
}

bool ChunkReader::ReadPayload(const ChunkHeader& header, void* buffer, uint32_t count)
{
    if (!HasInput() || m_position < header.payloadPosition || m_position > header.PayloadEnd() ||
        count > header.PayloadEnd() - m_position)
        return false;
    return ReadInput(buffer, count) == count;
}

bool ChunkReader::SkipTo(uint64_t position)
{
    if (!HasInput() || position < m_position || position > m_size)
        return false;
    if (position == m_position)
        return true;
    if (m_input && !m_input->SkipForward(position - m_position)) {
        m_good = false;
        return false;
    }
    m_position = position;
    return true;
}

bool ChunkReader::CheckEnd()
{
    if (!m_good)
        return false;
    uint8_t trailer[4];
    const bool ok = m_position == m_root.PayloadEnd() && ReadInput(trailer, 4) == 4 &&
                    std::memcmp(trailer, kChunkStreamMagic, 4) == 0;
    m_good = false;
    return ok;
}

bool ChunkHeader::ReadBool(bool& out)
{
    uint8_t byte;
    if (!m_reader || !m_reader->ReadPayload(*this, &byte, 1))
        return false;
    out = byte != 0;
    return true;
}

bool ChunkHeader::ReadInt(int32_t& out)
{
    uint8_t bytes[4];
    if (!m_reader || !m_reader->ReadPayload(*this, bytes, 4))
        return false;
    out = static_cast<int32_t>(GetLE32(bytes));
    return true;
}

bool ChunkHeader::ReadFloat(float& out)
{
    uint8_t bytes[4];
    if (!m_reader || !m_reader->ReadPayload(*this, bytes, 4))
        return false;
    const uint32_t bits = GetLE32(bytes);
    std::memcpy(&out, &bits, 4);
    return true;
}

bool ChunkHeader::ReadBytes(void* buffer, uint32_t count)
{
    return m_reader && (count == 0 || buffer) && m_reader->ReadPayload(*this, buffer, count);
}

bool ChunkHeader::ReadString(LString& out)
{
    if (!m_reader || payloadLength == 0 || payloadLength > kMaxChunkTextBytes)
        return false;
    const uint32_t length = static_cast<uint32_t>(payloadLength);
    auto* text = static_cast<char*>(LMalloc(length));
    if (!text)
        return false;
    bool ok = m_reader->ReadPayload(*this, text, length);
    if (ok) {
        text[length - 1] = 0;
        ok = text[0] == 0 ? (out.SetText(L""), true) : out.AssignUtf8(text);
    }
    LFree(text);
    return ok;
}

bool ChunkHeader::ReadStringToBuffer(wchar_t* out)
{
    out[0] = 0;
    if (!m_reader)
        return false;
    const uint32_t take = payloadLength < kBufferTextBytes ? static_cast<uint32_t>(payloadLength) : kBufferTextBytes;
    char text[kBufferTextBytes + 1];
    if (!m_reader->ReadPayload(*this, text, take))
        return false;
    text[take] = 0;
    if (text[0])
        Utf8ToWide(text, out, 260);
    return SkipPayload();
}

bool ChunkHeader::SkipPayload()
{
    return m_reader && m_reader->SkipTo(PayloadEnd());
}

bool ChunkCursor::OpenRange(ChunkReader& reader, uint64_t start, uint64_t end)
{
    m_reader = &reader;
    m_header = ChunkHeader();
    m_rangeStart = start;
    m_rangeEnd = end;
    m_valid = reader.IsGood() && reader.m_position == start && start < end && reader.ReadHeader(m_header, end);
    if (m_valid)
        m_header.index = 0;
    return m_valid;
}

bool ChunkCursor::OpenTop(ChunkReader& reader)
{
    const ChunkHeader& root = reader.Root();
    return OpenRange(reader, root.payloadPosition, root.PayloadEnd());
}

bool ChunkCursor::OpenChild(ChunkReader& reader, const ChunkHeader& header)
{
    if (header.valueType != kChunkContainer || header.m_reader != &reader) {
        m_reader = &reader;
        m_valid = false;
        return false;
    }
    return OpenRange(reader, header.payloadPosition, header.PayloadEnd());
}

bool ChunkCursor::IsValid() const
{
    return m_valid && m_reader && m_reader->IsGood();
}

bool ChunkCursor::Next()
{
    if (!IsValid())
        return m_valid = false;
    // A chunk read only in part (or not at all) is left at its end, so the next header comes from
    // the right place.
    if (!m_reader->SkipTo(m_header.PayloadEnd()) || m_reader->m_position >= m_rangeEnd)
        return m_valid = false;
    const int32_t index = m_header.index;
    m_valid = m_reader->ReadHeader(m_header, m_rangeEnd);
    m_header.index = index + 1;
    return m_valid;
}

double ChunkCursor::GetProgress() const
{
    if (m_rangeEnd <= m_rangeStart)
        return 1.0;
    return static_cast<double>(m_header.payloadPosition - m_rangeStart) /
           static_cast<double>(m_rangeEnd - m_rangeStart);
}

double ChunkCursor::GetChunkShare() const
{
    if (m_rangeEnd <= m_rangeStart)
        return 1.0;
    return static_cast<double>(m_header.payloadLength) / static_cast<double>(m_rangeEnd - m_rangeStart);
}
