#include "elements/images/ImageModificationAction.h"

#include "elements/images/ImageElement.h"
#include "foundation/text/LFormat.h"

void ImageModificationAction::GetName(wchar_t* buffer) const
{
    FormatToBufferW(buffer, kUndoNameSize, L"%ls", L"Image Element Modification");
}

ImageGeometryAction::ImageGeometryAction(ImageElement* element, const LRectF& oldRect, float oldRotation,
                                         const LRectF& newRect, float newRotation)
        : ImageModificationAction(element), m_oldRect(oldRect), m_newRect(newRect), m_oldRotation(oldRotation),
          m_newRotation(newRotation)
{}

void ImageGeometryAction::Undo()
{
    m_element->RestoreGeometry(m_oldRotation, m_oldRect, snapshot);
}

void ImageGeometryAction::Redo()
{
    m_element->RestoreGeometry(m_newRotation, m_newRect, snapshot);
}

ImageSettingsAction::ImageSettingsAction(ImageElement* element, const ImageProperties& oldValues,
                                         const ImageProperties& newValues)
        : ImageModificationAction(element), m_old(oldValues), m_new(newValues)
{}

void ImageSettingsAction::Undo()
{
    m_element->RestoreSettings(m_old);
}

void ImageSettingsAction::Redo()
{
    m_element->RestoreSettings(m_new);
}

ImageWatermarkAction::ImageWatermarkAction(ImageElement* element, const ImageProperties& oldValues,
                                           const ImageProperties& newValues)
        : ImageModificationAction(element), m_oldAlignment(oldValues.alignment), m_newAlignment(newValues.alignment),
          m_oldOpacity(oldValues.opacity), m_newOpacity(newValues.opacity), m_oldScale(oldValues.scale),
          m_newScale(newValues.scale), m_oldManual(oldValues.manualPositioning != 0),
          m_newManual(newValues.manualPositioning != 0)
{}

void ImageWatermarkAction::Undo()
{
    m_element->RestoreWatermark(m_oldAlignment, m_oldOpacity, m_oldScale, m_oldManual);
}

void ImageWatermarkAction::Redo()
{
    m_element->RestoreWatermark(m_newAlignment, m_newOpacity, m_newScale, m_newManual);
}

ImageRecordAction::ImageRecordAction(ImageElement* element, const ImageProperties& oldRecord,
                                     const ImageProperties& newRecord)
        : ImageModificationAction(element), m_old(oldRecord), m_new(newRecord)
{}

void ImageRecordAction::Undo()
{
    m_element->RestoreRecord(m_old, snapshot);
}

void ImageRecordAction::Redo()
{
    m_element->RestoreRecord(m_new, snapshot);
}
