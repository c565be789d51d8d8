// Times the PDF reader's stream and image decoding on the inputs that bench/pdf-decode-bench.sh makes,
// beside qpdf --stream-data=uncompress and pdfimages -png on the same files:
//   pdf_decode_bench.exe <folder> <content: qpdf ms> <jpeg: pdfimages ms> <rgb16: pdfimages ms>
//                        <devicen: pdfimages ms>
// content.pdf holds a 100 MB Flate content stream, jpeg.pdf a 6000 x 4000 JPEG, rgb16.pdf a 16-bit RGB
// image and devicen.pdf a two-colorant DeviceN image with a calculator tint transform.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchHarness.h"
#include "codecs/libraries/LibjpegLibrary.h"
#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfStream.h"
#include "pdf/filters/PdfFilterChain.h"
#include "pdf/images/PdfImage.h"
#include "testsupport/BuiltComponents.h"

namespace {

void PrintPair(const char* name, double ours, double peer, const char* peerName)
{
    std::printf("%-34s ours %8.1f ms   %-28s %8.1f ms   ratio %.2f\n", name, ours, peerName, peer,
                peer > 0 ? ours / peer : 0.0);
    std::fflush(stdout);
}

struct OpenedFile {
    std::string bytes;
    PdfFile file;
    bool Open(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        file.OpenBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        int major = 0;
        int minor = 0;
        file.ReadHeader(major, minor);
        LNullTaskContext task;
        return file.ReadCrossReference(task) == 0;
    }
};

// Reads object 5 of the file as an image and decodes it, filters and colours, into an image.
double TimeImage(const std::string& path, int& width, int& height)
{
    OpenedFile opened;
    if (!opened.Open(path))
        return -1;
    return bench::BestMs(3, [&] {
        PdfPtr<PdfStream> stream = opened.file.ResolveStream(5, 0);
        PdfImage image;
        LImage out;
        LNullTaskContext task;
        if (stream && ReadPdfImage(*stream, image) && DecodeImage(image, task, out) == 0) {
            width = out.format.width;
            height = out.format.height;
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::printf("usage: pdf_decode_bench <folder> <ms> <ms> <ms> <ms> (run bench/pdf-decode-bench.sh)\n");
        return 2;
    }
    RegisterBuiltComponent(kZlibComponent, QUORVEL_ZLIB_FILE);
    RegisterBuiltComponent(kLibjpegComponent, QUORVEL_LIBJPEG_FILE);
    const std::string folder = argv[1];

    OpenedFile content;
    size_t decoded = 0;
    double ms = -1;
    if (content.Open(folder + "\\content.pdf"))
        ms = bench::BestMs(3, [&] {
            PdfPtr<PdfStream> stream = content.file.ResolveStream(4, 0);
            decoded = stream ? stream->decoded.size() : 0;
        });
    std::printf("content stream: %zu bytes decoded\n", decoded);
    // The filter chain alone over the stream's raw bytes, without reading the object.
    if (PdfPtr<PdfStream> stream = content.file.ResolveStream(4, 0)) {
        const std::string raw = stream->raw;
        const double chainMs = bench::BestMs(3, [&] {
            PdfDecodeJob job;
            job.input = reinterpret_cast<const uint8_t*>(raw.data());
            job.inputLength = raw.size();
            job.filter = stream->dictionary->Get("Filter");
            LNullTaskContext task;
            RunFilterChain(job, task);
        });
        std::printf("content stream: filter chain alone %.1f ms over %zu raw bytes\n", chainMs, raw.size());
    }
    PrintPair("inflate 100 MB content stream", ms, std::atof(argv[2]), "qpdf --stream-data=uncompress");

    const char* names[3] = {"jpeg", "rgb16", "devicen"};
    const char* labels[3] = {"6000 x 4000 JPEG", "16-bit RGB image", "DeviceN image, type 4 tint"};
    for (int i = 0; i < 3; ++i) {
        int width = 0;
        int height = 0;
        const double imageMs = TimeImage(folder + "\\" + names[i] + ".pdf", width, height);
        std::printf("%s: %d x %d decoded\n", names[i], width, height);
        PrintPair(labels[i], imageMs, std::atof(argv[3 + i]), "pdfimages -png");
    }
    return 0;
}
