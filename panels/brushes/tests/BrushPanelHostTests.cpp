// The brush panels as the tool panel host makes and asks them: the pixel brush's density as the tool's
// opacity, the custom brush's records built and loaded through the host, the eraser's size.
#include "panels/brushes/BrushPanelMakers.h"
#include "panels/brushes/CustomBrushOptionsPanel.h"
#include "panels/brushes/EraserOptionsPanel.h"
#include "panels/brushes/PixelBrushOptionsPanel.h"

#include "panels/colour/ColorPickerPanel.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TempFilePath.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

OptionPanel* MakeColourAndBrushPanels(const ToolPanelRow& row, ToolPanelHost& host)
{
    if (row.panelId == kColourPanelId)
        return new (std::nothrow) ColorPickerPanel(host.Handle());
    return MakeBrushPanel(row, host);
}

class BrushPanelHost : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        CustomBrushOptionsPanel::SetBrushListPathForTesting(list.c_str());
        previous = SetToolPanelMaker(MakeColourAndBrushPanels);
        parent = std::make_unique<uitest::Demo<uitest::NotingDialog>>();
        host = std::make_unique<ToolPanelHost>(0, 0);
        ASSERT_TRUE(host->Create(parent->handle));
        MoveWindow(host->Handle(), 0, 0, 260, 1000, TRUE);
        host->Layout(0, 0, 260, 1000);
        host->ColourPanel()->SetStrokePaint(PaintValue::FromColour(LColor{RGB(10, 20, 30), 255}), false);
    }
    void TearDown() override
    {
        if (host && host->Handle())
            DestroyWindow(host->Handle());
        host.reset();
        parent.reset();
        SetToolPanelMaker(previous);
        CustomBrushOptionsPanel::SetBrushListPathForTesting(nullptr);
        SettingsTestRoot::TearDown();
    }
    template <typename Panel>
    Panel& PanelOf(ToolPanel slot)
    {
        auto* panel = dynamic_cast<Panel*>(host->GetPanel(slot));
        EXPECT_NE(nullptr, panel);
        return *panel;
    }

    TempFilePath list;
    ToolPanelMaker previous = nullptr;
    std::unique_ptr<uitest::Demo<uitest::NotingDialog>> parent;
    std::unique_ptr<ToolPanelHost> host;
};

TEST_F(BrushPanelHost, TheHostReadsThePixelDensityAndTheEraserSize)
{
    PixelBrushOptionsPanel& pixels = PanelOf<PixelBrushOptionsPanel>(ToolPanel::PixelBrush);
    SendDlgItemMessageW(pixels.Handle(), kPixelDensitySlider, TBM_SETPOS, TRUE, 50);
    EXPECT_EQ(128, host->GetToolOpacity(L"pixelbrush"));
    EXPECT_EQ(0, host->GetPixelBrushSetting()); // hidden
    EXPECT_NE(nullptr, host->GetPanel(ToolPanel::Eraser));

    host->SetToolKey(L"eraser");
    host->SetToolSize(0.0f, 0);
    EXPECT_EQ(1, PanelOf<EraserOptionsPanel>(ToolPanel::Eraser).Size());
    host->SetToolSize(77.0f, 0);
    EXPECT_EQ(77.0f, host->Access(ToolPanel::Eraser)->ToolSize());
}

TEST_F(BrushPanelHost, TheCustomBrushRecordsComeFromItsPanel)
{
    CustomBrushOptionsPanel& brush = PanelOf<CustomBrushOptionsPanel>(ToolPanel::CustomBrush);
    brush.SetStrokeSize(64);
    SendDlgItemMessageW(brush.Handle(), kBrushDensitySlider, TBM_SETPOS, TRUE, 50);

    // A new stroke: the panel's size and style, the colour panel's stroke at the density.
    CustomBrushProperties created;
    BuildCustomBrushProperties(*host, created, nullptr);
    EXPECT_EQ(64.0f, created.GetStampWidth());
    EXPECT_TRUE(StylePaint(RGB(10, 20, 30), 128) == created.style.GetStampPaint());

    // A selected stroke shown in the panel, then changed in size: only the size is taken.
    CustomBrushProperties selected;
    selected.SetSize(30.0f);
    selected.smoothing = 0.6f;
    selected.style.angle = 20.0f;
    host->LoadCustomBrushPanel(selected);
    EXPECT_EQ(30.0f, brush.ToolSize());
    brush.SetStrokeSize(50);
    host->SetLastChanged(kCustomBrushPanelId, kBrushSizeTyped);
    CustomBrushProperties changed;
    BuildCustomBrushProperties(*host, changed, &selected);
    EXPECT_EQ(50.0f, changed.GetStampWidth());
    EXPECT_EQ(0.6f, changed.smoothing);
    EXPECT_EQ(20.0f, changed.style.angle);
}

} // namespace
