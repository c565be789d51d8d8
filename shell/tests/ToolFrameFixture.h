// The editor frame with a new project rendered and shown, for the tests that draw on its canvas.
#pragma once

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/edit/EditCycle.h"
#include "shell/tests/ShellFrameFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

class ToolFrameTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        BeforeFrame();
        window = CreateMainDialog(GetModuleHandleW(nullptr), &editor);
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, nullptr, 0, 0, 1000, 760, SWP_NOZORDER);
        shelltest::Pump();
        SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
        ASSERT_NE(editor.CurrentDocument(), nullptr);
        ASSERT_TRUE(shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr &&
                   editor.Canvas()->HasProjectImage();
        }));
    }
    void TearDown() override
    {
        shelltest::CloseFrame(window);
        SettingsTestRoot::TearDown();
    }
    // Settings a test needs before the frame reads them.
    virtual void BeforeFrame() {}
    // A client point of the canvas window at a page point (canvas units).
    LPARAM AtPage(float x, float y) { return shelltest::CanvasPointAt(*editor.Canvas(), x, y); }
    Layer* CurrentLayer() { return editor.Selection().CurrentLayer(); }
    // Posts a drag on the canvas through the page points (canvas units): press at the first, moves,
    // release at the last.
    void PostDrag(std::initializer_list<LPointF> points)
    {
        const HWND view = editor.Canvas()->Handle();
        const LPointF* point = points.begin();
        PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, AtPage(point->x, point->y));
        for (++point; point != points.end(); ++point)
            PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, AtPage(point->x, point->y));
        const LPointF last = *(points.end() - 1);
        PostMessageW(view, WM_LBUTTONUP, 0, AtPage(last.x, last.y));
    }
    uint32_t CountElements()
    {
        uint32_t count = 0;
        for (const Element* element = CurrentLayer() ? CurrentLayer()->elements : nullptr; element;
             element = element->next)
            ++count;
        return count;
    }

    EditorWindow editor;
    HWND window = nullptr;
};
