// The Photoshop document writer: RGB, 8 bits a channel, four channels (red, green, blue,
// transparency), any number of full-size named layers and the merged image. Layer channel sizes
// must be known before the layer records are written, so each layer is encoded twice: when it is
// added and when its data is written. Pixel data is packed per row when that is smaller, else raw.
// Big-endian values. Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include <cstdint>

#include "imaging/interop/DibCodec.h"

struct PsdLayerRecord {
    PsdLayerRecord* next = nullptr;
    uint32_t sizes[4] = {}; // encoded R, G, B, A, without the 2-byte compression code
    int32_t width = 0;
    int32_t height = 0;
    char name[260] = {}; // UTF-8, at most 259 bytes
};

// The working buffers of one encoding: planes R, G, B, A of width x height bytes in one block, and
// the encoded planes in a second block of the same size, plane k at k x width x height.
struct PsdChannelPlanes {
    uint8_t* planes = nullptr;
    uint8_t* encoded = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    PsdChannelPlanes() = default;
    ~PsdChannelPlanes();
    PsdChannelPlanes(const PsdChannelPlanes&) = delete;
    PsdChannelPlanes& operator=(const PsdChannelPlanes&) = delete;
};

// Splits an image of pixel format 0, 1, 2, 3, 5 or 6 into the four planes and packs each; blocks
// already in planes for the same size are used again.
int PsdEncodeChannels(LTaskContext* task, LImage& image, PsdChannelPlanes& planes, uint32_t sizes[4]);

class PsdWriter {
public:
    explicit PsdWriter(DibSink& sink) : m_sink(sink) {}
    ~PsdWriter() { FreeLayers(); }
    PsdWriter(const PsdWriter&) = delete;
    PsdWriter& operator=(const PsdWriter&) = delete;

    // The canvas takes the image's size; 2 when it was set already.
    int Begin(LTaskContext* task, LImage& image);
    // Encodes the image to learn its channel sizes and appends a record; a null name is "Layer n"
    // with n the number of layers before it. Refused once the header is written.
    int AddLayer(LTaskContext* task, LImage& image, const wchar_t* name);
    // The first call writes the header and every record; each call writes the next layer's channels.
    // The image must encode as it did when it was added.
    int WriteLayerData(LTaskContext* task, LImage& image);
    // Writes the merged image once every layer's data is written; the document is then complete.
    int WriteComposite(LTaskContext* task, LImage& image);
    void FreeLayers();

    uint32_t LayerCount() const;

private:
    int WriteHeaderAndRecords(LTaskContext* task);

    DibSink& m_sink;
    PsdChannelPlanes m_planes; // kept between encodings of the same size
    PsdLayerRecord* m_layers = nullptr;
    uint32_t m_written = 0;
    bool m_headerWritten = false;
    bool m_finished = false;
    int32_t m_width = -1;
    int32_t m_height = -1;
};

// A whole document: the layers in order (with their names, null entries or a null list for the
// defaults), then the merged image, which sets the canvas.
int SavePsdLayers(LTaskContext* task, DibSink& sink, LImage* const* layers, const wchar_t* const* names, uint32_t count,
                  LImage& composite);

struct ImageEncodeRequest;
// The encoder of the dispatch: one layer (the image, "Layer 0") and the image as the merged image.
int EncodePsd(LTaskContext* task, ImageEncodeRequest& request);

// Puts the PSD decoder and encoder (one layer and the merged image) into the codec table (code 16).
void RegisterPsdCodecs();
