#include "codecs/heif/HeifDecoder.h"

#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageCodecs.h"
#include "codecs/heif/HeifBoxes.h"
#include "codecs/heif/HeifComponent.h"
#include "codecs/heif/HeifFrameSource.h"
#include "codecs/heif/HevcDecoder.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/system/CommandLineQuoting.h"
#include "foundation/system/ProcessRunner.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "codecs/libraries/ComponentLookup.h"

namespace {

constexpr uint32_t kCopyBlockBytes = 4096;

// Tiles in grid order make one picture; a missing or failed tile leaves its area unwritten.
int PlaceTiles(HevcTileComposition& composition, LTaskContext* task, LImage& output, bool& anyValid, double& position)
{
    const double step = 0.9 / (double(composition.columns) * composition.rows);
    const HevcPacket* packet = composition.packets;
    int32_t y = 0;
    for (int32_t row = 0; row < composition.rows && packet; ++row) {
        int32_t x = 0, rowHeight = 0;
        for (int32_t column = 0; column < composition.columns && packet; ++column, packet = packet->next) {
            if (task->IsStopRequested())
                return kTaskStopped;
            LImage tile;
            {
                LProgressRange decoding(task, position, step / 2);
                DecodePacketToImage(*composition.decoder, *packet, &decoding, tile);
            }
            position += step / 2;
            const int32_t tileWidth = int32_t(packet->width), tileHeight = int32_t(packet->height);
            // Cut to the picture and to what the decoder gave.
            int32_t width = tileWidth, height = tileHeight;
            if (int64_t(x) + width > composition.width)
                width = composition.width - x;
            if (int64_t(y) + height > composition.height)
                height = composition.height - y;
            if (tile.IsValid()) {
                anyValid = true;
                width = width < tile.format.width ? width : tile.format.width;
                height = height < tile.format.height ? height : tile.format.height;
                if (width > 0 && height > 0) {
                    LProgressRange copying(task, position, step / 2);
                    const int result = LImage::CopyRectWithProgress(&copying, tile, output, x, y, 0, 0, width, height);
                    if (result != kTaskDone)
                        return result;
                    copying.SetProgress(1.0);
                }
            }
            position += step / 2;
            x = int32_t(x + int64_t(tileWidth) > INT32_MAX ? INT32_MAX : x + tileWidth);
            rowHeight = tileHeight;
        }
        y = int32_t(y + int64_t(rowHeight) > INT32_MAX ? INT32_MAX : y + rowHeight);
        if (y >= composition.height)
            break;
    }
    return kTaskDone;
}

} // namespace

int CopyStreamToFile(LTaskContext* task, LComStream* source, const wchar_t* path)
{
    HeifStreamSource input(source);
    if (!input.IsValid())
        return kTaskFailed;
    LFile file;
    if (!file.OpenWriteWithRetry(path, 3000))
        return kTaskFailed;
    const uint64_t start = input.Tell();
    const uint64_t total = input.Size() > start ? input.Size() - start : 0;
    uint8_t block[kCopyBlockBytes];
    for (uint64_t copied = 0; copied < total;) {
        const uint32_t count = uint32_t(total - copied < kCopyBlockBytes ? total - copied : kCopyBlockBytes);
        if (input.Read(block, count) != count || file.Write(block, count) != count)
            return kTaskFailed;
        copied += count;
        task->SetProgress(0.2 * double(copied) / double(total));
        if (task->IsStopRequested())
            return kTaskStopped;
    }
    return kTaskDone;
}

int RunHeifConvert(LTaskContext* task, LComStream* source, const wchar_t* folder)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    wchar_t tool[kPathChars];
    {
        LProgressRange finding(task, 0.0, 0.2);
        if (!FindHeifTool(&finding, L"heif-convert.exe", tool))
            return kTaskFailed;
    }
    wchar_t input[kPathChars], output[kPathChars];
    if (wcslen(folder) + 20 >= size_t(kPathChars))
        return kTaskFailed;
    JoinPath(input, folder, L"intermediate.heif");
    JoinPath(output, folder, L"temp.png");
    {
        LProgressRange copying(task, 0.2, 0.2);
        const int result = CopyStreamToFile(&copying, source, input);
        if (result != kTaskDone)
            return result;
    }
    ProcessRequest request;
    request.showWindow = SW_HIDE;
    if (!AppendQuotedArgument(request.commandLine, tool) || !request.commandLine.Append(L" -q 90") ||
        !AppendQuotedArgument(request.commandLine, input) || !AppendQuotedArgument(request.commandLine, output))
        return kTaskFailed;
    {
        LProgressRange converting(task, 0.4, 0.6);
        if (RunProcessAndWait(converting, request) != kTaskDone)
            return kTaskFailed;
    }
    // A stop request ends the wait, not the tool: what it leaves is not read.
    if (task->IsStopRequested())
        return kTaskStopped;
    task->SetProgress(1.0);
    return kTaskDone;
}

int DecodeHeif(LTaskContext* task, ImageDecodeRequest& request)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    if (!request.target)
        return kTaskFailed;
    task->SetStatusTextF(0, L"Decoding %s image", L"HEIF");
    wchar_t folder[kPathChars];
    if (!CreateUniqueTempFolder(folder))
        return kTaskFailed;
    int result = kTaskFailed;
    {
        LProgressRange converting(task, 0.0, 0.7);
        result = RunHeifConvert(&converting, request.stream, folder);
    }
    if (result == kTaskDone) {
        wchar_t png[kPathChars];
        JoinPath(png, folder, L"temp.png");
        if (!PathExists(png))
            JoinPath(png, folder, L"temp-1.png");
        LFileReadStream* stream = new LFileReadStream;
        result = kTaskFailed;
        if (stream && stream->Open(png)) {
            ImageDecodeRequest pngRequest;
            pngRequest.InitFile(stream, kImageFilePng, request.target);
            LProgressRange reading(task, 0.7, 0.3);
            result = DecodePngWithGdiplus(&reading, pngRequest);
            if (result == kTaskDone)
                request.sourceBits = pngRequest.sourceBits;
        }
        if (stream)
            stream->Release();
    }
    // No PNG, also when the tool is missing or would not start: the program decodes the file itself
    // (which needs the component registered all the same).
    if (result != kTaskDone && result != kTaskStopped)
        result = DecodeHeifWithFfmpeg(task, request);
    DeleteFolderRecursive(folder);
    return result;
}

int DecodeHeifWithFfmpeg(LTaskContext* task, ImageDecodeRequest& request)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    if (!request.target)
        return kTaskFailed;
    task->SetProgress(0.05);
    HeifStreamSource source(request.stream);
    HeifItemTables tables;
    HeifPrimaryImage image;
    HevcPacket* packets = nullptr;
    HevcTileComposition composition;
    int result = kTaskFailed;
    if (source.IsValid() && ReadHeifPrimaryImage(source, tables, image)) {
        task->SetProgress(0.25);
        result = kTaskDone;
        HevcPacket** tail = &packets;
        for (HevcTile* tile = image.tiles; tile && result == kTaskDone; tile = tile->next) {
            if (task->IsStopRequested()) {
                result = kTaskStopped;
                break;
            }
            HevcPacket* packet = new HevcPacket;
            if (!packet) {
                result = kTaskFailed;
                break;
            }
            packet->TakeBlock(tile->bitstream, tile->size);
            packet->width = tile->width;
            packet->height = tile->height;
            *tail = packet;
            tail = &packet->next;
        }
        if (result == kTaskDone) {
            task->SetProgress(0.55);
            request.sourceBits = 32;
            composition.packets = packets;
            composition.width = int32_t(image.width > INT32_MAX ? INT32_MAX : image.width);
            composition.height = int32_t(image.height > INT32_MAX ? INT32_MAX : image.height);
            composition.columns = int32_t(image.columns);
            composition.rows = int32_t(image.rows);
            composition.rotation = image.rotation;
            LProgressRange composing(task, 0.55, 0.45);
            result = ComposeHevcTiles(composition, &composing, *request.target);
        }
    }
    delete composition.decoder;
    FreeHevcPackets(packets);
    FreeHevcTiles(image.tiles);
    FreeHeifItemTables(tables);
    return result;
}

int ComposeHevcTiles(HevcTileComposition& composition, LTaskContext* task, LImage& target)
{
    LNullTaskContext nullTask;
    if (!task)
        task = &nullTask;
    if (composition.rows <= 0 || composition.columns <= 0)
        return kTaskFailed;
    const int ensured = EnsureHevcDecoder(task, composition.decoder);
    if (ensured != kTaskDone)
        return ensured;
    LImage output;
    output.Create(kPixelFormatBGRA32, composition.width, composition.height);
    if (!output.IsValid())
        return kTaskFailed;
    bool anyValid = false;
    double position = 0;
    int result = PlaceTiles(composition, task, output, anyValid, position);
    if (result != kTaskDone)
        return result;
    if (composition.rotation != 0) {
        LImage turned;
        LProgressRange turning(task, position, 0.1);
        result = LImage::Rotate(output, 1.0 - composition.rotation / 360.0, &turning, turned);
        if (result != kTaskDone)
            return result;
        output.TakeFrom(turned);
    }
    task->SetProgress(1.0);
    if (!anyValid)
        return kTaskFailed;
    target.TakeFrom(output);
    return kTaskDone;
}

int DecodePacketToImage(AvCodecContext& decoder, const HevcPacket& packet, LTaskContext* task, LImage& image)
{
    if (!decoder.Decode(packet))
        return kTaskFailed;
    decoder.SetEndOfInput();
    LImage decoded;
    if (!decoder.ReceiveFrame(task, decoded) || !decoded.IsValid())
        return kTaskFailed;
    task->SetProgress(0.5);
    if (decoded.format.format >= kPixelFormatBGRA32 && decoded.format.format <= kPixelFormatRGB24) {
        image.TakeFrom(decoded);
    } else {
        LImage converted;
        converted.Create(kPixelFormatBGRA32, decoded.format.width, decoded.format.height);
        if (!converted.IsValid() || !LImage::CopyConvert(converted, decoded) || !converted.IsValid())
            return kTaskFailed;
        image.TakeFrom(converted);
    }
    task->SetProgress(1.0);
    return kTaskDone;
}

void RegisterHeifCodec()
{
    RegisterImageDecoder(kImageFileHeif, &DecodeHeif);
    RegisterHeifFrameSource();
}
