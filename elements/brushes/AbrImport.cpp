#include "elements/brushes/AbrImport.h"

#include "foundation/threads/LTaskContext.h"

#include <cstring>
#include <utility>

namespace {

// The outcome of one brush.
enum class BrushRead {
    Read,
    Cancelled,
    Failed,  // the data cannot be read further
    Dropped, // well-formed but not importable (a depth other than 8): reading goes on after it
};

bool AbrStopRequested(LTaskContext* task)
{
    return task && task->IsStopRequested();
}

void ReportAbrError(LTaskContext* task, const wchar_t* text)
{
    if (task)
        task->ReportError(text);
}

// Bounds of every version: width and height 1 to 16384, no negative value.
bool ReadBounds(AbrReader& reader, AbrBrush& brush)
{
    uint32_t v[4];
    for (uint32_t& value : v) {
        if (!reader.ReadU32(value))
            return false;
    }
    brush.top = static_cast<int32_t>(v[0]);
    brush.left = static_cast<int32_t>(v[1]);
    brush.bottom = static_cast<int32_t>(v[2]);
    brush.right = static_cast<int32_t>(v[3]);
    if (brush.top < 0 || brush.left < 0 || brush.bottom < 0 || brush.right < 0)
        return false;
    const int64_t width = static_cast<int64_t>(brush.right) - brush.left;
    const int64_t height = static_cast<int64_t>(brush.bottom) - brush.top;
    return width >= 1 && height >= 1 && width <= AbrReader::kMaxSide && height <= AbrReader::kMaxSide;
}

// Depth, compression flag and pixels, common to every version. The brush's end is the reader's limit.
BrushRead ReadPixels(AbrReader& reader, LTaskContext* task, AbrBrush& brush, bool stopFailsBrush)
{
    uint16_t depth = 0;
    uint8_t compression = 0;
    if (!reader.ReadU16(depth))
        return BrushRead::Failed;
    brush.depth = static_cast<int16_t>(depth);
    if (!reader.ReadByte(compression))
        return BrushRead::Failed;
    brush.compressed = compression != 0;
    if (AbrStopRequested(task))
        return stopFailsBrush ? BrushRead::Failed : BrushRead::Cancelled;
    if (brush.depth != 8)
        return BrushRead::Dropped;
    const uint64_t bytes = static_cast<uint64_t>(brush.Width()) * static_cast<uint64_t>(brush.Height());
    if (!brush.compressed) {
        // Raw pixels are in the file: refuse a size the brush does not hold before allocating.
        if (bytes > reader.Remaining())
            return BrushRead::Failed;
        if (!brush.pixels.Allocate(bytes)) {
            ReportAbrError(task, L"Unable to create a brush image. There is likely not enough free memory");
            return BrushRead::Failed;
        }
        return reader.ReadBytes(brush.pixels.Get(), bytes) ? BrushRead::Read : BrushRead::Failed;
    }
    return DecodeAbrRle(reader, task, brush) ? BrushRead::Read : BrushRead::Failed;
}

BrushRead ReadAbrSampledBrush(AbrReader& reader, LTaskContext* task, AbrBrush& brush, uint64_t& end)
{
    reader.ClearLimit();
    if (!reader.ReadU16(brush.type) || !reader.ReadU32(brush.size))
        return BrushRead::Failed;
    end = reader.GetPosition() + brush.size;
    if (brush.type != 2)
        return BrushRead::Failed;
    reader.SetLimit(end);
    if (!reader.ReadU32(brush.misc) || !reader.ReadU16(brush.spacing))
        return BrushRead::Failed;
    if (AbrStopRequested(task))
        return BrushRead::Cancelled;
    if (!reader.ReadUnicodeString(brush.name) || !reader.ReadBool(brush.antialiasing))
        return BrushRead::Failed;
    for (uint16_t& value : brush.shortBounds) {
        if (!reader.ReadU16(value))
            return BrushRead::Failed;
    }
    if (!ReadBounds(reader, brush))
        return BrushRead::Failed;
    return ReadPixels(reader, task, brush, false);
}

int ReadAbrV1V2Brushes(AbrReader& reader, LTaskContext* task)
{
    while (reader.CheckPosition()) {
        AbrBrush brush;
        uint64_t end = 0;
        const BrushRead read = ReadAbrSampledBrush(reader, task, brush, end);
        if (read == BrushRead::Cancelled)
            return 1;
        if (read == BrushRead::Read) {
            reader.v12Brushes.push_back(std::move(brush));
        } else if (read == BrushRead::Failed && !(brush.type == 1 && brush.size != 0)) {
            break;
        }
        // A read, dropped or computed brush: the next one starts at this one's end.
        reader.ClearLimit();
        if (end >= reader.GetFileSize() || !reader.Seek(end))
            break;
    }
    reader.ClearLimit();
    if (!reader.v12Brushes.empty())
        return 0;
    ReportAbrError(task, L"Failed to read any brushes. This file could be corrupt.");
    return 2;
}

BrushRead ReadAbrV6Brush(AbrReader& reader, LTaskContext* task, AbrBrush& brush, uint64_t prefix, uint64_t& end)
{
    reader.ClearLimit();
    uint32_t length = 0;
    if (!reader.ReadU32(length))
        return BrushRead::Failed;
    end = reader.GetPosition() + ((static_cast<uint64_t>(length) + 3) & ~uint64_t{3});
    reader.SetLimit(end);
    if (!reader.Skip(prefix))
        return BrushRead::Failed;
    if (AbrStopRequested(task))
        return BrushRead::Cancelled;
    if (!ReadBounds(reader, brush))
        return BrushRead::Failed;
    return ReadPixels(reader, task, brush, true);
}

int ReadAbrV6Brushes(AbrReader& reader, LTaskContext* task, uint16_t secondWord)
{
    char signature[4], section[4];
    uint32_t sectionLength = 0;
    if (!reader.ReadBytes(signature, 4) || std::memcmp(signature, "8BIM", 4) != 0 || !reader.ReadBytes(section, 4) ||
        std::memcmp(section, "samp", 4) != 0 || !reader.ReadU32(sectionLength))
        return 2;
    const uint64_t prefix = secondWord == 1 ? 47 : 301;
    while (reader.CheckPosition()) {
        if (AbrStopRequested(task))
            return 1;
        if (task)
            task->SetStatusTextF(0, L"Loading brush #%d", static_cast<int>(reader.v6Brushes.size()) + 1);
        AbrBrush brush;
        uint64_t end = 0;
        const BrushRead read = ReadAbrV6Brush(reader, task, brush, prefix, end);
        if (read == BrushRead::Cancelled)
            return 1;
        if (read == BrushRead::Read)
            reader.v6Brushes.push_back(std::move(brush));
        reader.ClearLimit();
        if (end == 0 || end > static_cast<uint64_t>(sectionLength) + 12 || !reader.Seek(end))
            break;
    }
    reader.ClearLimit();
    if (!reader.v6Brushes.empty())
        return 0;
    ReportAbrError(task, L"Failed to read any brushes");
    return 2;
}

} // namespace

bool DecodeAbrRle(AbrReader& reader, LTaskContext* task, AbrBrush& brush)
{
    const uint32_t height = static_cast<uint32_t>(brush.Height());
    const uint64_t rowBytes = static_cast<uint64_t>(brush.Width());
    if (static_cast<uint64_t>(height) * 2 > reader.Remaining())
        return false;
    std::vector<uint16_t> counts(height);
    uint64_t total = 0;
    for (uint16_t& count : counts) {
        if (!reader.ReadU16(count))
            return false;
        total += count;
    }
    // The rows are in the brush, and two bytes of a row give at most 128 pixels: refuse sizes the data
    // cannot fill before allocating.
    if (total > reader.Remaining() || rowBytes * height > total * 64)
        return false;
    if (!brush.pixels.Allocate(rowBytes * height)) {
        ReportAbrError(task, L"Unable to create a brush image. There is likely not enough free memory");
        return false;
    }
    uint8_t* out = brush.pixels.Get();
    const uint64_t capacity = brush.pixels.Count();
    uint64_t written = 0;
    for (uint32_t row = 0; row < height; ++row) {
        if (row % 50 == 0 && task) {
            if (task->IsStopRequested())
                return false;
            if (reader.GetFileSize() > 0)
                task->SetProgress(static_cast<double>(reader.GetPosition()) / reader.GetFileSize());
        }
        uint32_t left = counts[row];
        while (left > 0) {
            uint8_t header = 0;
            if (!reader.ReadByte(header))
                return false;
            --left;
            const int n = static_cast<int8_t>(header);
            if (n == -128)
                continue;
            if (n >= 0) {
                const uint32_t run = static_cast<uint32_t>(n) + 1;
                if (run > left || written + run > capacity || !reader.ReadBytes(out + written, run))
                    return false;
                left -= run;
                written += run;
            } else {
                const uint32_t run = static_cast<uint32_t>(1 - n);
                uint8_t value = 0;
                if (left < 1 || written + run > capacity || !reader.ReadByte(value))
                    return false;
                --left;
                std::memset(out + written, value, run);
                written += run;
            }
        }
    }
    return true;
}

int ImportAbrFile(const wchar_t* path, LTaskContext* task, AbrReader& reader)
{
    if (!reader.Open(path)) {
        ReportAbrError(task, L"Failed to open .arb file for reading.");
        return 2;
    }
    if (AbrStopRequested(task))
        return 1;
    uint16_t version = 0, secondWord = 0;
    if (!reader.ReadU16(version) || !reader.ReadU16(secondWord)) {
        ReportAbrError(task, L"Failed to read .abr header");
        return 2;
    }
    if (AbrStopRequested(task))
        return 1;
    const int16_t signedVersion = static_cast<int16_t>(version);
    if (signedVersion == 1 || signedVersion == 2)
        return ReadAbrV1V2Brushes(reader, task);
    if (signedVersion == 6)
        return ReadAbrV6Brushes(reader, task, secondWord);
    if (task)
        task->ReportErrorF(L"This is an unsupported .abr file (version %d). Supported versions include 1, 2, and 6.",
                           static_cast<int>(signedVersion));
    return 2;
}
