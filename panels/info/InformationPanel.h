// InformationPanel: the "Information" panel at the top of the panel column. It shows the pointer's
// position and the colour under it (red, green, blue, hue, saturation, value and the hexadecimal code)
// and the selection's width, height and place as four editable fields, all lengths in the measuring
// unit of the settings. A typed size or place goes to the host one second after the last accepted change
// (or at once when the field loses the focus): 125 with the rectangle, then 121.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "tools/ToolPanelAccess.h"
#include "ui/panels/OptionPanel.h"

#include <cstdint>
#include <windows.h>

constexpr int kInformationPanelIdentifier = 4034;

// Notifications to the host window (WM_APP + 200 + code).
constexpr int kInfoNotifyObjectRect = 125; // wParam the panel's LRectF in pixels, valid during the call
constexpr int kInfoNotifyRectCommitted = 121;

class InformationPanel : public OptionPanel, public ToolPanelAccess {
public:
    // Items.
    static constexpr int kMouseLabel = 3000;
    static constexpr int kMouseText = 3001;
    static constexpr int kObjectLabel = 3002;
    static constexpr int kRedLabel = 3004;
    static constexpr int kHexLabel = 3007;
    static constexpr int kHueLabel = 3008;
    static constexpr int kRedText = 3011;
    static constexpr int kHexText = 3014;
    static constexpr int kHueText = 3015;
    static constexpr int kSaturationText = 3016;
    static constexpr int kValueText = 3017;
    static constexpr int kWidthField = 3021;
    static constexpr int kHeightField = 3022;
    static constexpr int kXField = 3023;
    static constexpr int kYField = 3024;
    static constexpr int kWidthLabel = 3025;
    // Commands of the fields: text changed (21 to 24), focus gained (31, 32), focus lost (41 to 44).
    static constexpr int kFieldChanged = 21;
    static constexpr int kFieldFocused = 31;
    static constexpr int kFieldLeft = 41;
    static constexpr UINT kCommitDelay = 1000;
    static constexpr uint32_t kMaximumSize = 10000;

    explicit InformationPanel(HWND host);
    ~InformationPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    // The fields are written again once the panel shows.
    void OnAfterShow() override { RefreshObjectFields(); }

    // The project's size in pixels and resolution: the mouse row is written again for them and the four
    // fields are rewritten and disabled until the next rectangle with an object.
    void SetProject(uint32_t width, uint32_t height, int32_t resolution) override;
    // The pointer's position (pixels) and the colour under it (a COLORREF). Forced, or at a new position,
    // the mouse row is rewritten; a new colour rewrites the colour rows.
    void RefreshMouseAndColour(int32_t x, int32_t y, uint32_t colour) override
    {
        RefreshMouseAndColour(x, y, colour, false);
    }
    void RefreshMouseAndColour(int32_t x, int32_t y, uint32_t colour, bool forced);
    // The selection's rectangle (pixels): stored and shown when forced or when an edge moved; the
    // fields are enabled only with an object and a rectangle that is not empty.
    void SetObjectRect(const LRectF& rect, bool hasObject) override { SetObjectRect(rect, false, hasObject); }
    void SetObjectRect(const LRectF& rect, bool forced, bool hasObject);

    // The field's length in the unit of the settings, with or without the unit's short name.
    void FormatFieldValue(int field, bool withUnit, wchar_t* out, size_t size) const;
    // Writes one of the four fields (other identifiers are ignored) without taking it for typing.
    void RefreshField(int field, bool withUnit);
    // Width and height with the unit, the place without it.
    void RefreshObjectFields();
    // Checks the field's text; a refusal shows its reason at the field. The value in the unit on success.
    bool ValidateField(int field, double& value);
    // Takes a checked length (pixels) into the rectangle and restarts the one-second wait.
    void ApplyFieldValue(int field, int pixels);
    // Sends the rectangle (125) and 121; the wait ends.
    void CommitObjectRect();
    void EnableObjectFields(bool enable);

    const LRectF& ObjectRect() const { return m_rect; }
    bool FieldsEnabled() const { return m_fieldsEnabled != 0; }
    bool IsCommitPending() const { return m_timerSet; }
    // The last refusal shown at a field (empty for none).
    const wchar_t* LastMessage() const { return m_lastMessage; }

private:
    struct TimerCookie {
        InformationPanel* panel;
    };
    static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    void OnCommitTimer();
    void KillCommitTimer();
    void WriteMouseText();
    void WriteColourRows();
    void Refuse(int field, const wchar_t* text);
    void Notify(int code, WPARAM wparam);

    int32_t m_resolution = 72;
    uint32_t m_projectWidth = 0;
    uint32_t m_projectHeight = 0;
    uint8_t m_busy = 0;
    uint8_t m_committed = 0;
    uint8_t m_fieldsEnabled = 0;
    uint32_t m_colour = 0; // red, green, blue and a fourth byte, as a COLORREF
    int32_t m_mouseX = 0;
    int32_t m_mouseY = 0;
    LRectF m_rect = {0, 0, 0, 0};
    HWND m_host;
    TimerCookie m_cookie;
    HWND m_timerWindow = nullptr;
    bool m_timerSet = false;
    int m_fieldWidth = -1; // the fields' width at the last layout
    wchar_t m_lastMessage[128] = {};
};
