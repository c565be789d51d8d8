// A small element kind for the framework's tests: a record with a value, a box and erase strokes,
// and an element that draws its box as one filled rectangle call and counts its draws.
#pragma once

#include "document/drawing/DrawTarget.h"
#include "document/bases/PropertyElement.h"
#include "document/strokes/EraseStroke.h"

struct TestRecord : EraseMaskList {
    int32_t value = 0;
    LRectF box = {0, 0, 10, 10};
    bool plain = true;

    TestRecord() = default;
    TestRecord(const TestRecord& other) : EraseMaskList() { *this = other; }
    TestRecord& operator=(const TestRecord& other)
    {
        if (&other == this)
            return *this;
        CopyFrom(other);
        value = other.value;
        box = other.box;
        plain = other.plain;
        return *this;
    }
};

class TestElement : public PropertyElement<TestRecord> {
public:
    int vectorStatus = 0; // what DrawVector reports
    int vectorDraws = 0;

    TestElement() { SetName(L"Test Shape"); }
    explicit TestElement(const TestRecord& record) : PropertyElement<TestRecord>(record) { SetName(L"Test Shape"); }

    void MoveBy(float dx, float dy, float, float, UndoActionGroup* container) override
    {
        TestRecord copy = GetProperties();
        copy.box.Offset(-dx, -dy);
        copy.Offset(-dx, -dy);
        SetProperties(copy, container != nullptr, container);
    }
    void ScaleBy(float, float, bool) override {}
    void SetPosition(float, float, bool, bool) override {}
    LRectF& GetBounds(LRectF& out) const override { return out = GetProperties().box; }
    Element* Clone() const override
    {
        auto* clone = new TestElement(GetProperties());
        if (clone)
            clone->SetName(name);
        return clone;
    }
    bool IsPlain() const override { return GetProperties().plain; }
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override
    {
        ++vectorDraws;
        if (vectorStatus != 0)
            return *status = vectorStatus;
        RectRecord record{};
        return target->FillRect(status, task, &record);
    }
    int Save(int* status, LTaskContext*, ChunkWriter&) override { return *status = 0; }
    int Load(int* status, LTaskContext*, ChunkReader&, ChunkHeader&) override { return *status = 0; }
    const wchar_t* GetTypeKey() const override { return L"testshape"; }
    void ApplyStyleFrom(const TestRecord& style, bool addUndo, UndoActionGroup* container) override
    {
        TestRecord copy = GetProperties();
        copy.value = style.value;
        SetProperties(copy, addUndo, container);
    }
};
