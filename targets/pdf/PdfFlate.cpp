#include "targets/pdf/PdfFlate.h"

#include "codecs/libraries/ComponentLookup.h"
#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/threads/LNullTaskContext.h"

#include <mutex>
#include <new>

namespace {

// The process's binding: loaded by the first document that compresses, kept until the process ends.
ZlibLibrary& FlateLibrary()
{
    static ZlibLibrary library;
    return library;
}

std::mutex g_flateLoad;
bool g_flateInstallTried = false;
bool g_flateEnabled = true;

// Compression needs the component registered: asked at every stream, so that a component removed (or
// a look-up table replaced) stores the streams as they are. The first stream of the process that finds
// none has it installed on demand once.
bool FlateReady()
{
    std::lock_guard<std::mutex> hold(g_flateLoad);
    if (!g_flateEnabled)
        return false;
    wchar_t path[260];
    if (!FindComponentPath(kZlibComponent, path)) {
        if (g_flateInstallTried)
            return false;
        g_flateInstallTried = true;
        LNullTaskContext task;
        if (!EnsureComponentPath(&task, kZlibComponent, path))
            return false;
    }
    ZlibLibrary& library = FlateLibrary();
    return library.ready || library.Load();
}

// Room added to the output each time the compressor fills it.
constexpr size_t kFlateStep = 65536;

} // namespace

PdfFlate::~PdfFlate()
{
    End();
}

void PdfFlate::End()
{
    if (!m_stream)
        return;
    auto* stream = static_cast<z_stream*>(m_stream);
    FlateLibrary().deflateEnd(stream);
    delete stream;
    m_stream = nullptr;
}

bool PdfFlate::Begin()
{
    End();
    m_output.clear();
    if (!FlateReady())
        return false;
    auto* stream = new (std::nothrow) z_stream();
    if (!stream)
        return false;
    if (FlateLibrary().deflateInit_(stream, Z_DEFAULT_COMPRESSION, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) !=
        Z_OK) {
        delete stream;
        return false;
    }
    m_stream = stream;
    return true;
}

bool PdfFlate::Run(const uint8_t* bytes, size_t count, int flush)
{
    if (!m_stream)
        return false;
    auto* stream = static_cast<z_stream*>(m_stream);
    ZlibLibrary& library = FlateLibrary();
    // zlib counts in 32 bits: long rows go in parts.
    do {
        const uInt part = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
        stream->next_in = const_cast<Bytef*>(bytes);
        stream->avail_in = part;
        bytes += part;
        count -= part;
        const int mode = count == 0 ? flush : Z_NO_FLUSH;
        for (;;) {
            const size_t used = m_output.size();
            try {
                m_output.resize(used + kFlateStep);
            } catch (...) {
                End();
                m_output.clear();
                return false;
            }
            stream->next_out = m_output.data() + used;
            stream->avail_out = static_cast<uInt>(kFlateStep);
            const int status = library.deflate(stream, mode);
            m_output.resize(used + kFlateStep - stream->avail_out);
            if (status == Z_STREAM_END)
                return true;
            if (status != Z_OK && status != Z_BUF_ERROR) {
                End();
                m_output.clear();
                return false;
            }
            // More output is pending while the room was filled; otherwise the input is taken.
            if (stream->avail_out != 0 && stream->avail_in == 0 && mode != Z_FINISH)
                break;
        }
    } while (count > 0);
    return true;
}

bool PdfFlate::Add(const uint8_t* bytes, size_t count)
{
    return count == 0 ? m_stream != nullptr : Run(bytes, count, Z_NO_FLUSH);
}

bool PdfFlate::Finish()
{
    const bool done = Run(nullptr, 0, Z_FINISH);
    End();
    return done;
}

bool SetPdfFlateEnabledForTesting(bool on)
{
    std::lock_guard<std::mutex> hold(g_flateLoad);
    const bool old = g_flateEnabled;
    g_flateEnabled = on;
    return old;
}
