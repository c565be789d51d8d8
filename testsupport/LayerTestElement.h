// A small element kind for the project and layer tests: it stores its visibility, group id, name and
// one number, and draws itself as one background fill carrying that number, so a recording target
// shows which element was drawn and in what order. Installed in the element factory as "testshape".
#pragma once

#include "document/drawing/DrawTarget.h"
#include "document/bases/Element.h"
#include "document/bases/ElementFactory.h"
#include "document/history/UndoHistory.h"
#include "document/project/Layer.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "imaging/LImage.h"

#include <string>
#include <vector>

class LayerTestElement : public Element {
public:
    static constexpr const wchar_t* kTypeKey = L"testshape";
    enum : uint16_t { kTagVisible = 2047, kTagGroup = 2079, kTagElementName = 2088, kTagNumber = 1008 };

    uint32_t number = 0;
    int32_t blendMode = 0;
    ElementTypeId typeId = static_cast<ElementTypeId>(90); // no kind of the program
    const wchar_t* typeKey = kTypeKey;                     // what GetTypeKey answers
    int loadResult = 0;                                    // what Load reports
    int erasedStrokes = 0;                                 // erase strokes given, with or without undo
    LRectF bounds{0, 0, 10, 10};

    LayerTestElement() { SetName(L"Test Shape"); }
    explicit LayerTestElement(uint32_t value) : LayerTestElement() { number = value; }

    static Element* Make() { return new LayerTestElement; }

    void MoveBy(float, float, float, float, UndoActionGroup*) override {}
    void ScaleBy(float, float, bool) override {}
    void SetPosition(float, float, bool, bool) override {}
    LRectF& GetBounds(LRectF& out) const override { return out = bounds; }
    Element* Clone() const override { return new LayerTestElement(number); }
    int DrawVector(int* status, LTaskContext*, DrawTarget* target) override
    {
        return target->DrawBackground(status, number);
    }
    int Save(int* status, LTaskContext*, ChunkWriter& writer) override
    {
        writer.WriteBool(kTagVisible, visible);
        writer.WriteInt32(kTagGroup, GetGroupId());
        writer.WriteString(kTagElementName, name);
        writer.WriteInt32(kTagNumber, static_cast<int32_t>(number));
        return *status = 0;
    }
    int Load(int* status, LTaskContext*, ChunkReader& reader, ChunkHeader& header) override
    {
        ChunkCursor cursor;
        for (bool more = cursor.OpenChild(reader, header); more; more = cursor.Next()) {
            ChunkHeader& chunk = cursor.Current();
            int32_t value = 0;
            if (chunk.tag == kTagVisible)
                chunk.ReadBool(visible);
            else if (chunk.tag == kTagGroup && chunk.ReadInt(value))
                fileGroupId = value;
            else if (chunk.tag == kTagElementName)
                chunk.ReadStringToBuffer(name);
            else if (chunk.tag == kTagNumber && chunk.ReadInt(value))
                number = static_cast<uint32_t>(value);
        }
        return *status = loadResult;
    }
    const wchar_t* GetTypeKey() const override { return typeKey; }
    ElementTypeId GetTypeId() const override { return typeId; }
    const wchar_t* GetDisplayName() const override { return name; }
    int32_t GetBlendMode() const override { return blendMode; }
    void AddEraseStroke(const EraseStroke&, bool, UndoActionGroup*) override { ++erasedStrokes; }
    bool HasEraseStrokes() const override { return erasedStrokes > 0; }
    LImage& GetImage() override { return m_image; }
    void SetImage(LImage& image) override
    {
        if (image.IsValid())
            m_image.TakeFrom(image);
    }

private:
    LImage m_image;
};

// Installs the test kind for the life of a test and restores the row it replaced.
class LayerTestElementKind {
public:
    LayerTestElementKind() : m_old(InstallElementKind(LayerTestElement::kTypeKey, &LayerTestElement::Make)) {}
    ~LayerTestElementKind() { InstallElementKind(LayerTestElement::kTypeKey, m_old); }

private:
    ElementMaker m_old;
};

// The numbers of a layer's test elements in list order.
inline std::vector<uint32_t> ElementNumbers(const Layer* layer)
{
    std::vector<uint32_t> numbers;
    for (const Element* element = layer->elements; element; element = element->next)
        numbers.push_back(static_cast<const LayerTestElement*>(element)->number);
    return numbers;
}

inline std::vector<uint32_t> ElementNumbers(const Layer& layer)
{
    return ElementNumbers(&layer);
}

// The name of the step that Undo would take back next, or an empty text.
inline std::wstring NewestStepName(UndoHistory& history)
{
    wchar_t name[kUndoNameSize] = {};
    if (UndoAction* action = history.GetAt(history.undoneCount))
        action->GetName(name);
    return name;
}
