// The canvas's test fixture for pointer input: a 600 x 400 canvas in a dialog that records every
// notification, showing a 400 x 300 white page at zoom 1 over a layer of three test elements; a manual
// clock; a tool whose key releases change it.
#pragma once

#include "document/bases/Tool.h"
#include "document/paths/EditablePath.h"
#include "document/project/Layer.h"
#include "editor/canvas/CanvasNotify.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/SelectedElementSet.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/PaintedCanvas.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TestElementKind.h"

#include <memory>
#include <vector>

namespace {

// The canvas's owner: records notifications; code 1 takes the path from the canvas's ledger.
class RecordingOwner : public LDialog {
public:
    struct Note {
        int code;
        WPARAM wparam;
        LPARAM lparam;
    };
    CanvasView* canvas = nullptr;
    bool takePaths = true;
    float wheelZoom = 0.0f; // the zoom a wheel notification sets, 0 none
    std::vector<Note> notes;
    std::vector<LPointF> anchors;
    std::vector<LPointF> mirrorAnchors;
    std::vector<std::unique_ptr<EditablePath>> strokes; // posted stroke paths taken from the ledger
    std::vector<std::unique_ptr<EditablePath>> mirroredStrokes;

    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message > WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 200) {
            const int code = static_cast<int>(message - WM_APP_NOTIFY_BASE);
            notes.push_back(Note{code, wparam, lparam});
            auto* path = reinterpret_cast<EditablePath*>(wparam);
            if (code == kCanvasNotifyDragFinished && takePaths && canvas && canvas->HandOffs().Take(path)) {
                for (PathPoint* point = path->First(); point; point = point->Next())
                    anchors.push_back(point->position);
                delete path;
                // The editor takes the reflection of the drag with it.
                std::unique_ptr<EditablePath> mirrored(canvas->TakeMirroredPath());
                for (PathPoint* point = mirrored ? mirrored->First() : nullptr; point; point = point->Next())
                    mirrorAnchors.push_back(point->position);
            }
            if (code == kCanvasNotifyStrokeFinished && canvas && canvas->HandOffs().Take(path)) {
                strokes.push_back(std::unique_ptr<EditablePath>(path));
                auto* mirrored = reinterpret_cast<EditablePath*>(lparam);
                if (mirrored && canvas->HandOffs().Take(mirrored))
                    mirroredStrokes.push_back(std::unique_ptr<EditablePath>(mirrored));
            }
            if (code == kCanvasNotifyWheel && wheelZoom > 0.0f && canvas)
                canvas->SetZoom(wheelZoom);
            return TRUE;
        }
        return LDialog::HandleMessage(message, wparam, lparam);
    }
    int Count(int code) const
    {
        int n = 0;
        for (const Note& note : notes)
            n += note.code == code;
        return n;
    }
};

// A clock whose timers run only when the test fires them.
class ManualClock : public CanvasClock {
public:
    void Start(HWND, UINT_PTR id, UINT milliseconds) override
    {
        started.push_back(id);
        delay = milliseconds;
    }
    void Stop(HWND, UINT_PTR) override { ++stops; }
    std::vector<UINT_PTR> started;
    UINT delay = 0;
    int stops = 0;
};

// A tool whose key releases change it.
class KeyTool : public Tool {
public:
    bool OnKeyUp(int, bool& needsRedraw, bool& changedOut) override
    {
        needsRedraw = false;
        changedOut = true;
        return true;
    }
};

class CanvasInputTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        uitest::InitControls();
        LCustomControl::RegisterWindowClass();
        dialog = uitest::CreateDemo(owner, demo);
        ASSERT_NE(nullptr, dialog) << GetLastError();
        SetWindowPos(dialog, nullptr, 0, 0, 900, 700, SWP_NOZORDER);
        ShowWindow(dialog, SW_SHOW);
        layer.AppendElement(&first);
        layer.AppendElement(&second);
        layer.AppendElement(&third);
        selection.SetLayers(&layer, &layer);
        selection.SetLayerElements(&layer, layer.elements);
        canvas = std::make_unique<CanvasView>(&selection);
        ASSERT_TRUE(canvas->Create(&owner, 500, RECT{0, 0, 600, 400}));
        canvas->SetDirect3DAllowedForTesting(false);
        owner.canvas = canvas.get();
        uitest::Pump();
        ShowWhitePage(*canvas, 400, 300);
        uitest::Pump();
    }
    void TearDown() override
    {
        canvas.reset();
        // The layer does not own the test's elements.
        layer.elements = nullptr;
        DestroyWindow(dialog);
        uitest::Pump();
        SettingsTestRoot::TearDown();
    }
    // Window point of a page point.
    LPARAM At(int pageX, int pageY) const
    {
        return MAKELPARAM(canvas->PageOriginX() + pageX, canvas->PageOriginY() + pageY);
    }
    Tool* ToolFor(Element* element, ElementGroup* group = nullptr, int32_t stack = 0)
    {
        Tool* tool = new Tool();
        tool->element = element;
        tool->group = group;
        tool->stackIndex = stack;
        tool->SetBounds(LRectF{10, 10, 50, 40}, true);
        return tool;
    }

    RecordingOwner owner;
    uitest::DialogTemplate demo{8, L"Canvas"};
    HWND dialog = nullptr;
    Layer layer{L"Layer"};
    TestElement first;
    TestElement second;
    TestElement third;
    SelectedElementSet selection;
    std::unique_ptr<CanvasView> canvas;
};

} // namespace
