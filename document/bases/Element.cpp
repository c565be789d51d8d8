#include "document/bases/Element.h"

#include "document/drawing/DrawTarget.h"
#include "document/bases/ElementChunk.h"
#include "document/bases/ElementGroup.h"
#include "document/render/RasterStore.h"
#include "document/records/PaintValue.h"
#include "document/records/PropertyRecords.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "imaging/LImage.h"
#include "foundation/text/TextHelpers.h"

Element::Element()
{
    cacheHandle.location = kRenderCacheInMemory;
    cacheHandle.slot = -1;
    cacheHandle.storeIndex = -1;
    RasterStore::RegisterHandle(&cacheHandle);
}

void Element::operator delete(Element* element, std::destroying_delete_t)
{
    RasterStore::DropElementRequests(element);
    void* block = dynamic_cast<void*>(element);
    element->~Element();
    ::operator delete(block);
}

Element::~Element()
{
    // Elements that are not deleted through a pointer (on the stack, members) drop their requests here.
    RasterStore::DropElementRequests(this);
    cacheHandle.ReleaseMemory();
}

void Element::SetUndoList(UndoList*)
{}

Tool* Element::CreateEditTool()
{
    return nullptr;
}

bool Element::ApplyEditTool(Tool*, bool, UndoActionGroup*)
{
    return false;
}

EditablePath* Element::ConvertToPath(int32_t, int32_t, float*, uint32_t*) const
{
    return nullptr;
}

void Element::AddEraseStroke(const EraseStroke&, bool, UndoActionGroup*)
{}

void Element::AddEraseStrokes(const EraseStroke* const* strokes, uint32_t count, bool addUndo,
                              UndoActionGroup* container)
{
    for (uint32_t i = 0; strokes && i < count; ++i) {
        if (strokes[i])
            AddEraseStroke(*strokes[i], addUndo, container);
    }
}

bool Element::HasEraseStrokes() const
{
    return false;
}

bool Element::IsCanvasBackground() const
{
    return false;
}

void Element::FitToCanvas(UndoActionGroup*, float, float, float, float, float, float, float, float)
{}

bool Element::HoldsRasterPicture() const
{
    return false;
}

bool Element::IsVectorizedImage() const
{
    return false;
}

bool Element::IsEmptyText() const
{
    return false;
}

PaintValue* Element::CopyBackgroundFill() const
{
    return nullptr;
}

bool Element::CopyBackdrop(LImage& out)
{
    LImage& backdrop = GetImage();
    if (!backdrop.IsValid())
        return false;
    return out.CopyFrom(backdrop);
}

void Element::UpdateEraseStrokes(uint32_t, uint8_t)
{}

bool Element::IsPlain() const
{
    return false;
}

bool Element::NeedsRasterCache() const
{
    return !IsPlain() || HasEraseStrokes();
}

void Element::FillStyledPath(StyledPath*) const
{}

int Element::Draw(int* status, LTaskContext* task, DrawTarget* target, bool* drewVector)
{
    int local = 0;
    int* result = status ? status : &local;
    if (cacheHandle.IsReady() && target->DrawCachedElement(&cacheHandle)) {
        if (drewVector)
            *drewVector = false;
        return DrawEraseMask(result, task, target);
    }
    // A failed vector drawing is handed back as it is: no erase pass, no cache request.
    if (DrawVector(result, task, target) != 0)
        return *result;
    if (drewVector)
        *drewVector = true;
    if (DrawEraseMask(result, task, target) != 0)
        return *result;
    target->CacheElementImage(this, &cacheHandle);
    *result = 0;
    return 0;
}

int Element::DrawEraseMask(int* status, LTaskContext*, DrawTarget*)
{
    if (status)
        *status = 0;
    return 0;
}

void Element::SetGradient(GradientStyle)
{}

void Element::GetEffects(ShadowHolder&, LOptionalValue&, GlowHolder&) const
{}

ElementTypeId Element::GetTypeId() const
{
    return ElementTypeId::None;
}

int32_t Element::GetBlendMode() const
{
    return 0;
}

bool Element::SetBlendMode(int32_t, bool, UndoActionGroup*)
{
    return false;
}

void Element::SetName(const wchar_t* text)
{
    CopyToBufferW(name, text, kElementNameSize);
}

int32_t Element::GetGroupId() const
{
    return group ? group->id : -1;
}

bool Element::IsInMergedGroup() const
{
    return group && group->merged;
}

void Element::EnsureCached(const LRectF& rect)
{
    if (!cacheHandle.IsReady())
        RasterStore::RequestElementRenderIfNotEmpty(&cacheHandle, this, rect);
}

bool Element::RefreshStaleCache()
{
    if (cacheHandle.location != kRenderCacheStale)
        return false;
    cacheHandle.state = kRenderCacheNotReady;
    cacheHandle.location = kRenderCacheInSwapFile;
    LRectF bounds{};
    GetBounds(bounds);
    bounds.MoveTo(0, 0);
    RasterStore::RequestElementRenderIfNotEmpty(&cacheHandle, this, bounds);
    return true;
}

void Element::RequestCacheRender()
{
    LRectF bounds{};
    GetBounds(bounds);
    RasterStore::RequestElementRenderIfNotEmpty(&cacheHandle, this, bounds);
}

bool Element::IsDrawnFromBitmap() const
{
    return !IsPlain() || HasEraseStrokes() || cacheWhenPlain;
}

void Element::WriteCommonTags(ChunkWriter& writer) const
{
    writer.WriteString(kTagElementName, name);
    writer.WriteBool(kTagElementVisible, visible);
    writer.WriteInt32(kTagElementGroupId, GetGroupId());
}

void Element::WriteStrokeTag(ChunkWriter& writer, const PaintValue& stroke)
{
    if (stroke.IsGradient()) {
        writer.BeginContainer(kTagStrokeGradient);
        WriteGradientRecord(writer, *stroke.gradient);
        writer.EndChunk();
    } else {
        WriteColourRecord(writer, stroke.colour, stroke.alpha);
    }
}

bool Element::ReadCommonTag(ChunkReader& reader, ChunkHeader& chunk, PaintValue* stroke)
{
    bool flag = false;
    int32_t number = 0;
    switch (chunk.tag) {
    case kTagElementName: {
        wchar_t text[kElementNameSize];
        if (chunk.ReadStringToBuffer(text))
            SetName(text);
        return true;
    }
    case kTagElementVisible:
        if (chunk.ReadBool(flag))
            visible = flag;
        return true;
    case kTagElementGroupId:
        if (chunk.ReadInt(number))
            fileGroupId = number;
        return true;
    case kTagStrokeGradient: {
        if (!stroke)
            return false;
        GradientStyle gradient;
        ReadGradientRecord(reader, chunk, gradient);
        stroke->Assign(PaintValue::FromGradient(gradient));
        return true;
    }
    case kRecordColour:
        if (!stroke)
            return false;
        stroke->Assign(PaintValue::FromColour(ReadColourRecord(reader, chunk)));
        return true;
    default:
        return false;
    }
}
