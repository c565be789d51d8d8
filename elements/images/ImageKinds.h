#pragma once
// The image kinds with a few settings fixed at construction: the frame ("frame", 28), the watermark
// ("watermark", 29), the sketch image ("sketchimage", 32) and the effects image the colorize brush
// paints ("colorizebrush", 34). Each answers like the image element except for its identity, its
// fixed display name and its clone; the effects image also paints erase strokes into its picture.
#include "elements/images/ImageElement.h"

class FrameElement : public ImageElement {
public:
    // The frame picture flag set with index 0.
    explicit FrameElement(LImage& picture);
    explicit FrameElement(const ImageProperties& record);

    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Frame; }
    const wchar_t* GetDisplayName() const override { return L"Frame Element"; }
};

// The editor's "Insert Frame": frame picture 0 sized to the canvas; null when it cannot be loaded.
FrameElement* MakeCanvasFrame(int32_t canvasWidth, int32_t canvasHeight);

class WatermarkElement : public ImageElement {
public:
    // Placed on the canvas: opacity 127, centred, at 75 percent of the largest size that fits.
    WatermarkElement(LImage& picture, int32_t canvasWidth, int32_t canvasHeight);
    // The record's canvas size, opacity, manual flag, alignment and scale applied again.
    explicit WatermarkElement(const ImageProperties& record);

    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::Watermark; }
    const wchar_t* GetDisplayName() const override { return L"Watermark"; }

private:
    void Place(int32_t canvasWidth, int32_t canvasHeight, int32_t opacity, bool manual, int32_t alignment, float scale);
};

class SketchImageElement : public ImageElement {
public:
    // Always drawn as a sketch: the sketch lock is set.
    explicit SketchImageElement(LImage& picture);
    explicit SketchImageElement(const ImageProperties& record);

    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::SketchImage; }
    const wchar_t* GetDisplayName() const override { return L"Sketch Image"; }
};

class EffectsImageElement : public ImageElement {
public:
    // The effects flag and blend mode 8 (Color).
    explicit EffectsImageElement(LImage& picture);
    explicit EffectsImageElement(const ImageProperties& record);

    Element* Clone() const override;
    const wchar_t* GetTypeKey() const override;
    ElementTypeId GetTypeId() const override { return ElementTypeId::EffectsImage; }
    const wchar_t* GetDisplayName() const override { return L"Effects Image"; }
    // Paints the stroke into the picture with transparent colour instead of keeping it: the picture
    // changes through ApplyPropertiesWithUndo, so undo brings the earlier picture back.
    void AddEraseStroke(const EraseStroke& stroke, bool addUndo, UndoActionGroup* container) override;
    // One by one through AddEraseStroke: each stroke is painted into the picture.
    void AddEraseStrokes(const EraseStroke* const* strokes, uint32_t count, bool addUndo,
                         UndoActionGroup* container) override
    {
        Element::AddEraseStrokes(strokes, count, addUndo, container);
    }
};
