// What the text panel tests share: a colour panel that keeps its paints, the balloon text of a panel,
// and pinned feature flags (vertical alignment row, spacing rows, the curved text's rotation field).
#pragma once

#include "document/records/PaintValue.h"
#include "foundation/settings/ProductFeatures.h"
#include "panels/tests/KeptColourPanel.h"
#include "ui/window/LWindow.h"

#include "testsupport/DialogFixture.h"
#include "testsupport/NotificationSink.h"
#include "testsupport/SettingsTestRoot.h"

#include <commctrl.h>

#include <memory>
#include <string>

// The text of the balloon the panel shows at one of its items ("" without one).
inline std::wstring PanelBalloonText(const LWindow& panel)
{
    const LBalloonTip& balloon = panel.Balloon();
    if (!balloon.tip)
        return L"";
    wchar_t buffer[512] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = panel.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(balloon.item);
    tool.lpszText = buffer;
    SendMessageW(balloon.tip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

class TextPanelFlags : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        WriteSettingString(L"Software", L"SVar", L"QUORVELVerticalignonQUORVELTextspacingonE0xbV2em");
        ResetFeatureAnswersForTesting();
    }
    void TearDown() override
    {
        ResetFeatureAnswersForTesting();
        SettingsTestRoot::TearDown();
    }
};

// A panel of the kind in a window of its own, its notices recorded and its colour panel kept.
template <typename Panel>
class TextPanelTest : public TextPanelFlags {
protected:
    void SetUp() override
    {
        TextPanelFlags::SetUp();
        panel = std::make_unique<Panel>(sink.Window(), nullptr);
        panel->SetColourPanel(&colour);
        ASSERT_TRUE(panel->Create(demo.handle));
        panel->EnsureContent();
        // Balloons show only at items in sight.
        ShowWindow(demo.handle, SW_SHOW);
        MoveWindow(panel->Handle(), 0, 0, 360, 520, TRUE);
        panel->Layout(0, 0, 360, 520);
        ShowWindow(panel->Handle(), SW_SHOW);
        sink.notices.clear();
    }
    void TearDown() override
    {
        if (panel && panel->Handle())
            DestroyWindow(panel->Handle());
        panel.reset();
        TextPanelFlags::TearDown();
    }

    uitest::Demo<> demo;
    NotificationSink sink;
    KeptColourPanel colour{PaintValue::FromColour(LColor{0x0000FF, 255}), PaintValue::FromColour(LColor{0xFFFFFF, 255}),
                           L"Font"};
    std::unique_ptr<Panel> panel;
};
