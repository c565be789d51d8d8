// The images of a HEIF file as frames: heif-convert turns the file once into PNG files in a
// temporary folder of the source's own, one frame each; frame 1 of a single-image file is decoded by
// the program itself (falling back to its PNG), every other frame is read from its PNG.
#pragma once

#include <cstdint>

#include "foundation/files/Paths.h"
#include "foundation/text/LStringArray.h"
#include "imaging/FrameSource.h"

class LFileReadStream;
struct HevcPacket;

class HeifFrameSource final : public FrameSource {
public:
    // The stream is the caller's and must outlive the source.
    explicit HeifFrameSource(LFileReadStream* source);
    // Deletes the temporary folder and frees the packets.
    ~HeifFrameSource() override;

    // Converts into a new temporary folder (an earlier Open's folder is deleted) and counts the PNG
    // files ("temp.png", else every "temp-*.png" in folder-search order, else the file's copy
    // "intermediate.heif" as the one frame). A single frame's tiles are read for ReadFrame.
    int Open(LTaskContext* task) override;
    // 0 or 2. Frame 1 of a single-image file: own decoding, else its file; others: their PNG.
    int ReadFrame(LTaskContext* task, uint32_t index, LImage& destination) override;
    void Close() override;

    // Appends a packet that takes the tile's bitstream; false when memory runs out.
    bool AppendTilePacket(uint32_t width, uint32_t height, uint8_t*& bitstream, uint32_t size);
    const wchar_t* TempFolder() const { return m_folder; }
    const LStringArray& FramePaths() const { return m_framePaths; }

private:
    // Deletes the folder held now (unless it is the new one) and keeps the new path (null for none).
    void SetTempFolder(const wchar_t* newPath);
    void CollectFramePaths();

    LFileReadStream* m_source;
    wchar_t m_folder[kPathChars] = {};
    LStringArray m_framePaths;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_rotation = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    HevcPacket* m_packets = nullptr;
    HevcPacket** m_tail = &m_packets;
};

// Registers the source's factory for format code 3.
void RegisterHeifFrameSource();
