#pragma once
// Flate (zlib) compression of PDF stream data through the zlib component, loaded when a stream first
// asks for it; without the component the writer stores its streams as they are.
#include <cstddef>
#include <cstdint>
#include <vector>

class PdfFlate {
public:
    PdfFlate() = default;
    PdfFlate(const PdfFlate&) = delete;
    PdfFlate& operator=(const PdfFlate&) = delete;
    ~PdfFlate();

    // True when the zlib component is registered and loaded and a stream began; false leaves nothing
    // begun.
    bool Begin();
    // Compresses the bytes onto the output; false (the stream ended, the output emptied) on failure.
    bool Add(const uint8_t* bytes, size_t count);
    // Ends the stream; true with the whole zlib stream in Output.
    bool Finish();
    const std::vector<uint8_t>& Output() const { return m_output; }

private:
    bool Run(const uint8_t* bytes, size_t count, int flush);
    void End();

    void* m_stream = nullptr; // the z_stream while one is open
    std::vector<uint8_t> m_output;
};

// Tests that read the stored image bytes turn compression off (on by default); returns the old setting.
bool SetPdfFlateEnabledForTesting(bool on);
