// LayerListPanel: the "Layer List" option panel (identifier 4031): the four layer buttons above the
// layers panel. Everything below it reports through it: it keeps the notifications that only concern
// the panel (the buttons, its size) and sends the others on to the window that forwards them to the
// editor (the tool panel host).
#pragma once

#include "editor/layers/LayerPanelNotify.h"
#include "editor/layers/LayerPanelPictures.h"
#include "editor/layers/LayersPanel.h"
#include "ui/panels/OptionPanel.h"

class SelectedElementSet;

enum LayerListItem : int {
    kNewLayerButton = 1100,
    kDeleteLayerButton = 1101,
    kDuplicateLayerButton = 1102,
    kMergeLayerButton = 1103,
    kOpacityPopupCommand = 1106,
};
constexpr int kLayersPanelId = 1104;

class LayerListPanel : public OptionPanel, public LayerPanelSink {
public:
    // notify: the window the notifications go to.
    LayerListPanel(HWND notify, SelectedElementSet* selection);
    ~LayerListPanel() override;

    void SetNotifyWindow(HWND notify) { m_notify = notify; }
    LayersPanel& Layers() { return m_layers; }

    // --- OptionPanel ---
    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void DestroyContent() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // Enables the four buttons by the layers shown.
    void RefreshButtons();
    // The panel's size from the layers panel's content, under 65 % of the work area.
    void UpdateSize();
    int PendingOpacity() const { return m_pendingOpacity; }

    // --- LayerPanelSink ---
    LRESULT NotifyLayers(int code, WPARAM wparam, LPARAM lparam) override;

private:
    static INT_PTR OnFillRequest(LWindow* window, const LMessageParams* params, LHandlerData* data);

    HWND m_notify;
    LayersPanel m_layers;
    LayerPictureButton m_buttons[4];
    HWND m_tooltips = nullptr;
    int m_pendingOpacity = 100;
    bool m_sizing = false;
};
