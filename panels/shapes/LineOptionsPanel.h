// LineOptionsPanel: "Line Options" (panel 4002): the line width (arrows and slider 1 to 500, typed values
// 0 to 500) and three picture buttons, "Start", "End" and "Body", whose menus choose the start cap, the
// end cap and the dash style. A new line takes the panel's values and the colour panel's stroke; a
// selected line takes the one value changed last.
#pragma once

#include "elements/LineProperties.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>

class ColourPanelAccess;

constexpr int kLinePanelId = 4002;
constexpr int kLineWidthLabel = 3000;
constexpr int kLineWidthSpin = 3001;
constexpr int kLineWidthEdit = 3002;
constexpr int kLineStartButton = 3003;
constexpr int kLineEndButton = 3004;
constexpr int kLineBodyButton = 3005;
constexpr int kLineWidthSlider = 3006;
constexpr int kLineWidthTyped = 1001;
constexpr int kLineSliderMoved = 1028;
constexpr int kLineSliderEnded = 1029;

// One entry of the cap and dash menus: its text, stored value, menu command and picture.
struct LineStyleEntry {
    const wchar_t* name;
    int32_t value;
    int command;
    int bitmap;
};
extern const LineStyleEntry kLineStartCaps[7];
extern const LineStyleEntry kLineEndCaps[7];
extern const LineStyleEntry kLineDashStyles[10];
// The picture of a stored value: a cap of 1 shows "Flat"; an unknown dash shows "Solid".
int LineStartCapBitmap(int32_t cap);
int LineEndCapBitmap(int32_t cap);
int LineDashBitmap(int32_t dash);

class LineOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    LineOptionsPanel(ColourPanelAccess* colour, HWND host);

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    LineProperties& GetProperties(LineProperties& out, const LineProperties* base) const;
    void LoadProperties(const LineProperties& record);
    void RevealSliders();
    float LineWidth() const { return m_width; }
    int32_t StartCap() const { return m_startCap; }
    int32_t EndCap() const { return m_endCap; }
    int32_t DashStyle() const { return m_dashStyle; }
    // The picture each button shows now.
    int ShownBitmap(int button) const;

    // Replaces the popup menu (answers the chosen command, 0 for none); null restores it. For tests.
    static void SetMenuChooserForTesting(int (*chooser)(HMENU menu));

    // ToolPanelAccess.
    float ToolSize() const override { return m_width; }
    void UseSliderLayout() override { RevealSliders(); }
    bool BuildLineRecord(LineProperties& out, const LineProperties* base) const override
    {
        GetProperties(out, base);
        return true;
    }
    void LoadLineRecord(const LineProperties& record) override { LoadProperties(record); }

private:
    void Send(int code, WPARAM wparam = 0);
    void OnWidthTyped();
    void OnSlider(bool ended);
    void OpenMenu(int button);
    // A chosen menu command: the value stored and its picture shown; false for another command.
    bool ChooseStyle(int command);
    void ShowPictures();
    void SetSpinGuarded(int value);
    void UpdateContentHeight();

    ColourPanelAccess* m_colour;
    HWND m_host;
    uint8_t m_updating = 0;
    uint8_t m_sliderLayout = 0;
    int32_t m_lastCommand = -1;
    float m_width = 1.0f;
    int32_t m_dashStyle = 0;
    int32_t m_endCap = 0;
    int32_t m_startCap = 0;
};
