#pragma once
// The vectorization path: one filled polygon that tracing makes from a picture. It lives only in an
// image record's traced path list and is drawn through the image element, which scales and moves it
// into place; that is why its own move, scale and position operations do nothing and its bounds are
// empty. Its type key is "simplepath", but the factory's "simplepath" row makes the filled path:
// these elements are made only by tracing and by the image element's reading of its traced paths.
#include "document/bases/PropertyElement.h"
#include "document/paths/EditablePath.h"
#include "document/strokes/EraseStroke.h"
#include "graphics/LColor.h"
#include "graphics/LGdipPath.h"

// What DrawTarget::WriteTracedPath receives of a traced path (its colour goes beside it as the five
// bytes of an LColor).
struct TracedPathRecord {
    const EditablePath* points = nullptr;
};

class VectorizationPathProperties : public EraseMaskList {
public:
    LGdipPath outline;         // the polygon as straight lines
    EditablePath points{0, 0}; // the corner points in order; its reference size holds kind and owner
    LColor colour{0, 255};     // black

    VectorizationPathProperties() = default;
    // Colour, outline and points; the erase strokes are not copied.
    VectorizationPathProperties(const VectorizationPathProperties& other);
    VectorizationPathProperties& operator=(const VectorizationPathProperties& other);

    // Takes the points and rebuilds the outline: one straight line from each point to the next.
    void SetPath(const EditablePath& path);
};

class VectorizationPathElement : public PropertyElement<VectorizationPathProperties> {
public:
    // Named "Vectorization Path"; the record is set without an undo entry.
    explicit VectorizationPathElement(const VectorizationPathProperties& record);

    Tool* CreateEditTool() override { return nullptr; }
    bool ApplyEditTool(Tool*, bool, UndoActionGroup*) override { return false; }
    void MoveBy(float, float, float, float, UndoActionGroup*) override {}
    void ScaleBy(float, float, bool) override {}
    void SetPosition(float, float, bool, bool) override {}
    // An empty rectangle.
    LRectF& GetBounds(LRectF& out) const override;
    Element* Clone() const override;
    // Fills the outline (DrawTracedPath), else the points (WriteTracedPath); 2 when neither is supported.
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override;
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override;
    // Reads the record; only a stop request fails it (1).
    int Load(int* status, LTaskContext* task, ChunkReader& reader, ChunkHeader& header) override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::SimplePath; }
    int32_t GetBlendMode() const override { return 0; }
    bool SetBlendMode(int32_t, bool, UndoActionGroup*) override { return false; }
    void ApplyStyleFrom(const VectorizationPathProperties&, bool, UndoActionGroup*) override {}
};
