// "Watermark Options": the watermark's size as a percentage of the largest size that fits the project,
// its transparency, and its place: one of nine aligned positions or "Manual Positioning" (placed with
// the mouse). The panel keeps its own copy of the watermark's record, changes it through the record's
// watermark operations and tells the host (notification 2) so that the editor applies it; a scale
// changed while the mouse button is held (the field's arrows) is told once the button is up again.
#pragma once

#include "elements/images/ImageProperties.h"
#include "panels/strokes/ApplyDeferTimer.h"
#include "tools/ToolPanelAccess.h"
#include "ui/dialogs/LNumberEdit.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>

class Element;

constexpr int kWatermarkOptionsPanelId = 4036;

class WatermarkOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    static constexpr int kScaleField = 3000; // its edit is 3001
    static constexpr int kScaleEdit = 3001;
    static constexpr int kScaleLabel = 3002;
    static constexpr int kTransparencySlider = 3003;
    static constexpr int kTransparencyLabel = 3004;
    static constexpr int kAlignmentLabel = 3006;
    static constexpr int kFirstAlignment = kAlignTopLeft; // 3111 to 3119, by rows
    static constexpr int kLastAlignment = 3119;
    static constexpr int kManualPositioning = kAlignManual; // 3120
    static constexpr int kScaleTyped = 1000;
    static constexpr int kTransparencyReleased = 1001;
    static constexpr double kScaleMinimum = 1.0;
    static constexpr double kScaleMaximum = 200.0;

    explicit WatermarkOptionsPanel(HWND host);
    ~WatermarkOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // A selected watermark's record shown and copied into the panel; other records are ignored.
    void LoadFromProperties(const ImageProperties& record);
    // The watermark tool's frame taken into the record (the tool's watermark loaded first when the panel
    // has not shown it yet); the scale follows it when it differs from the one the field shows.
    void ReadFromTool(Tool* tool);
    // The tool takes the manual-positioning flag and the record's frame; false for a tool of another kind.
    bool ApplyToTool(Tool* tool) override;
    void EnableAlignment(bool enable);

    // ToolPanelAccess: the host loads a selected watermark, reads the tool's frame and builds the record
    // it applies through these.
    void LoadImageRecord(const ImageProperties& record) override { LoadFromProperties(record); }
    void LoadFromTool(Tool* tool) override { ReadFromTool(tool); }
    bool BuildImageRecord(ImageProperties& out) const override;

    const ImageProperties& Record() const { return m_record; }
    const ApplyDeferTimer& DeferredApply() const { return m_deferred; }
    // The last message shown at the scale field (empty for none).
    const wchar_t* LastMessage() const { return m_lastMessage; }

private:
    void OnScaleTyped();
    void OnAlignmentChosen(int alignment);
    void OnManualPositioning();
    void ShowScale(double scale);
    void ShowTransparency(int value);
    void CheckAlignmentButtons();
    void Notify(int code);
    static void OnDeferredApply(void* owner);

    ImageProperties m_record;
    const Element* m_shownElement = nullptr; // the watermark the record was last loaded from a tool of
    LNumberEdit m_scale;
    ApplyDeferTimer m_deferred{OnDeferredApply, this};
    HWND m_host;
    HWND m_tooltips = nullptr;
    bool m_updating = false;
    bool m_createdBefore = false;
    wchar_t m_lastMessage[96] = {};
};
