#pragma once
// "Image Element Modification": the undo step of an image element's edit tool, settings, watermark
// placement and picture replacement. Each keeps the values before and after the change (the geometry
// and record kinds also one picture, exchanged with the element's picture on every undo and redo) and
// hands them to the element, which applies them under its lock.
#include "document/history/UndoAction.h"
#include "elements/images/ImageProperties.h"
#include "foundation/geometry/LGeometry.h"
#include "imaging/LImage.h"

class ImageElement;

class ImageModificationAction : public UndoAction {
public:
    void GetName(wchar_t* buffer) const override;

protected:
    explicit ImageModificationAction(ImageElement* element) : m_element(element) {}
    ImageElement* m_element; // not owned
};

// Rectangle and rotation; the snapshot holds the picture the element does not show at the moment.
class ImageGeometryAction : public ImageModificationAction {
public:
    ImageGeometryAction(ImageElement* element, const LRectF& oldRect, float oldRotation, const LRectF& newRect,
                        float newRotation);
    LImage snapshot;

    void Undo() override;
    void Redo() override;

private:
    LRectF m_oldRect, m_newRect;
    float m_oldRotation, m_newRotation;
};

// Vectorised, sketch flag, flips, detail, strength and frame picture index.
class ImageSettingsAction : public ImageModificationAction {
public:
    ImageSettingsAction(ImageElement* element, const ImageProperties& oldValues, const ImageProperties& newValues);

    void Undo() override;
    void Redo() override;

private:
    ImageProperties m_old, m_new;
};

// Alignment, opacity, scale and manual positioning of a watermark.
class ImageWatermarkAction : public ImageModificationAction {
public:
    ImageWatermarkAction(ImageElement* element, const ImageProperties& oldValues, const ImageProperties& newValues);

    void Undo() override;
    void Redo() override;

private:
    int32_t m_oldAlignment, m_newAlignment, m_oldOpacity, m_newOpacity;
    float m_oldScale, m_newScale;
    bool m_oldManual, m_newManual;
};

// The whole record; the snapshot holds the replaced picture when the change replaced it.
class ImageRecordAction : public ImageModificationAction {
public:
    ImageRecordAction(ImageElement* element, const ImageProperties& oldRecord, const ImageProperties& newRecord);
    LImage snapshot;

    void Undo() override;
    void Redo() override;

private:
    ImageProperties m_old, m_new;
};
