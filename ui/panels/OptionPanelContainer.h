// The small window an option panel floats in: the panel above a strip that holds the size grip.
#pragma once

#include "ui/panels/LOptionalValue.h"
#include "ui/panels/OptionPanelParts.h"
#include "ui/window/LDialog.h"

// Sent to the panel's host with the container's window rectangle when a resize ends.
constexpr UINT WM_APP_PANEL_RESIZED = WM_APP + 314;
// Height of the grip strip below a floating panel.
constexpr int kPanelGripStrip = 28;

class OptionPanelContainer : public LDialog {
public:
    explicit OptionPanelContainer(OptionPanel* panel);
    ~OptionPanelContainer() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void Layout(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // Opens the floating window owned by the host at the screen rectangle; false when it cannot.
    bool Open(HWND host, int x, int y, int width, int height);
    void Close();

    OptionPanelSizeGrip& Grip() { return m_grip; }
    HWND Host() const { return m_host; }
    void SetHost(HWND host) { m_host = host; }
    int DefaultWidth() const { return m_defaultWidth; }
    int DefaultHeight() const { return m_defaultHeight; }
    void SetDefaultSize(int width, int height)
    {
        m_defaultWidth = width;
        m_defaultHeight = height;
    }
    int MinWidth() const { return m_grip.MinWidth(); }
    int MinHeight() const { return m_grip.MinHeight(); }
    void SetMinimum(int width, int height) { m_grip.SetMinimum(width, height); }

private:
    // Passes the panel's notifications to the host; 105 also refreshes the frame.
    class Sink : public LCallbackBase {
    public:
        explicit Sink(OptionPanelContainer* owner) : m_owner(owner) {}
        void Notify(int code, uintptr_t wparam, intptr_t lparam) override;

    private:
        OptionPanelContainer* m_owner;
    };
    static INT_PTR OnPanelNotification(LWindow* window, const LMessageParams* params, LHandlerData* data);

    OptionPanel* m_panel;
    Sink m_sink;
    OptionPanelSizeGrip m_grip;
    HWND m_host = nullptr;
    int m_defaultWidth = 0;
    int m_defaultHeight = 0;
};
