#pragma once
// The undo actions of the layer and canvas operations of a project. An action that takes a layer out
// of the project holds it until it puts it back; a layer still held when the action is destroyed is
// deleted with it.
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"

#include <cstdint>

class Element;
class Project;

// "Layer Creation": undo takes the layer out again, redo puts it back at its position.
class LayerCreationAction : public UndoAction {
public:
    LayerCreationAction(Layer* layer, Project* project, int32_t position);
    ~LayerCreationAction() override;

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

protected:
    void TakeOut(bool cancelRequests);
    void PutBack(int32_t position);

    Layer* m_layer;
    Layer* m_held = nullptr; // owned while the layer is out of the project
    Project* m_project;
    int32_t m_position;
};

// "Layer Deletion": built with the layer already out of the project, which it then holds.
class LayerDeletionAction : public LayerCreationAction {
public:
    LayerDeletionAction(Layer* layer, Project* project, int32_t position);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;
};

// "Layer Duplication": undo takes the copy out (its render requests left alone), redo puts it on top.
class LayerDuplicationAction : public LayerCreationAction {
public:
    LayerDuplicationAction(Layer* layer, Project* project);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;
};

// "Merge Layers": the upper layer, emptied into the lower one, stays with the action; undo links it
// above the lower layer again and gives it back its elements.
class MergeLayersAction : public UndoAction {
public:
    // Lists the upper layer's elements, back to front; an empty list when memory runs out.
    MergeLayersAction(Project* project, Layer* upper, Layer* lower);
    // Deletes the upper layer when it is out of the project.
    ~MergeLayersAction() override;

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    Project* m_project;
    Layer* m_upper;
    Layer* m_lower;
    Element** m_elements = nullptr;
    uint32_t m_count = 0;
    bool m_upperHeld = true;
};

// "Layer Rename".
class LayerRenameAction : public UndoAction {
public:
    LayerRenameAction(const wchar_t* oldName, const wchar_t* newName, Layer* layer);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    wchar_t m_oldName[kLayerNameSize] = {};
    wchar_t m_newName[kLayerNameSize] = {};
    Layer* m_layer;
};

// "Change Layer Opacity".
class LayerOpacityAction : public UndoAction {
public:
    LayerOpacityAction(uint8_t oldOpacity, uint8_t newOpacity, Layer* layer);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    uint8_t m_old;
    uint8_t m_new;
    Layer* m_layer;
};

// "Toggle Layer lock": the value the lock was set to.
class LayerLockAction : public UndoAction {
public:
    LayerLockAction(bool value, Layer* layer);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    bool m_value;
    Layer* m_layer;
};

// "Change Background Color": COLORREF values (red in the low byte) with their alpha.
class BackgroundColorAction : public UndoAction {
public:
    BackgroundColorAction(Project* project, uint32_t oldColour, uint8_t oldAlpha, uint32_t newColour, uint8_t newAlpha);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    Project* m_project;
    uint32_t m_oldColour;
    uint8_t m_oldAlpha;
    uint32_t m_newColour;
    uint8_t m_newAlpha;
};

// "Crop": undo sets the old size (a crop to (0, 0, old width, old height) moves nothing); redo crops
// to the new rectangle again, moving the elements.
class CropAction : public UndoAction {
public:
    CropAction(Project* project, const LRectF& newRect, const LRectF& oldRect);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    Project* m_project;
    LRectF m_new;
    LRectF m_old;
};

// "Resize": canvas width, height and resolution before and after.
class ResizeAction : public UndoAction {
public:
    ResizeAction(int32_t oldWidth, int32_t oldHeight, int32_t oldResolution, int32_t newWidth, int32_t newHeight,
                 int32_t newResolution, Project* project);

    void Undo() override;
    void Redo() override;
    void GetName(wchar_t* buffer) const override;

private:
    int32_t m_oldWidth;
    int32_t m_oldHeight;
    int32_t m_oldResolution;
    int32_t m_newWidth;
    int32_t m_newHeight;
    int32_t m_newResolution;
    Project* m_project;
};
