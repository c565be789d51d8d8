// LayerOpacityPopup: the small popup beside a layer row's opacity arrow with the label "Layer Opacity:"
// and a slider from 0 to 100 percent. Dragging the slider reports each position (command 2011) and the
// end of the drag reports the chosen percent (command 2012) to the layers panel. It takes the activation
// when it opens and closes itself, telling the panel, once the activation or the focus goes elsewhere.
#pragma once

#include "ui/dialogs/LModelessWindow.h"

class LayersPanel;

constexpr int kOpacitySliderId = 2010;
constexpr int kOpacityTrackedCommand = 2011;
constexpr int kOpacityChosenCommand = 2012;
constexpr int kOpacityLabelId = 2013;

class LayerOpacityPopup : public LModelessWindow {
public:
    explicit LayerOpacityPopup(LayersPanel& panel) : m_panel(panel) {}

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Esc, or the activation lost: the panel hears of it, then the window goes.
    void Cancel() override;

    // Opens the popup owned by owner with its top-left corner at the screen point, the slider at percent.
    bool Open(HWND owner, POINT screen, int percent);
    void Close();
    bool IsOpen() const { return m_window != nullptr; }
    void SetPercent(int percent);
    int Percent() const;

private:
    LayersPanel& m_panel;
    int m_startPercent = 100;
};
