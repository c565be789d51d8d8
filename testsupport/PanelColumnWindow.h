// Option panels as the tool panel host holds them: in a column of a shown demo window that records the
// notifications (WM_APP + 200 + code) the panels send it, with the settings of the test's own.
#pragma once

#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/panels/OptionPanel.h"
#include "ui/panels/PanelStacking.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class PanelColumnWindow : public SettingsTestRoot {
protected:
    using Note = uitest::NotingDialog::Note;

    // The window listening to the codes, with its column.
    void OpenColumn(std::initializer_list<int> codes)
    {
        editor = std::make_unique<uitest::Demo<uitest::NotingDialog>>();
        for (int code : codes)
            editor->object.Listen(code);
        MoveWindow(editor->handle, 0, 0, 400, 900, TRUE);
        ShowWindow(editor->handle, SW_SHOWNOACTIVATE);
        column.Create(editor->handle);
        MoveWindow(column.Handle(), 0, 0, 360, 880, TRUE);
        ShowWindow(column.Handle(), SW_SHOWNOACTIVATE);
    }
    void CloseColumn()
    {
        if (column.Handle())
            DestroyWindow(column.Handle());
        editor.reset();
    }
    // The panel expanded at the column's end (the column owns it); the notes so far are dropped.
    template <typename Panel>
    Panel& AddToColumn(Panel* panel)
    {
        panel->SetCollapsed(false);
        EXPECT_TRUE(column.AddPanel(panel));
        editor->object.notes.clear();
        return *panel;
    }
    // Text set into an edit as typing does (its change notification follows).
    static void Type(const OptionPanel& panel, int edit, const wchar_t* text)
    {
        SetDlgItemTextW(panel.Handle(), edit, text);
    }
    static std::wstring ItemText(const OptionPanel& panel, int id)
    {
        wchar_t text[64] = {};
        GetDlgItemTextW(panel.Handle(), id, text, 64);
        return text;
    }
    std::vector<Note>& Notes() { return editor->object.notes; }
    HWND NotifyWindow() const { return editor->handle; }

    std::unique_ptr<uitest::Demo<uitest::NotingDialog>> editor;
    OptionPanelHost column{nullptr};
};
