// A modal dialog whose whole client area is one "LPC" control hosting a window widget, and the window
// widget that runs as such a dialog: it builds its widgets, lays them out, ends the dialog, and moves
// the focus with Tab and the arrow keys before the focused widget sees them.
#pragma once

#include "ui/dialogs/LDialogWithKeys.h"
#include "ui/widgets/LWindowWidget.h"

// The id of the host control inside the dialog.
constexpr int kWidgetHostItemId = 1;
// The dialog's background behind the widgets.
constexpr COLORREF kWidgetDialogBackground = 0x4B4B4B;

class LWidgetDialog : public LDialogWithKeys {
public:
    explicit LWidgetDialog(LWindowWidget* widget) : m_widget(widget) {}

    void OnInitDialog() override;
    void OnDestroy() override;
    bool OnOK() override;
    bool OnCancel() override;
    void ShowHelp() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The host control's input-method messages: a composed result reaches the widget as characters
    // (event 0x980F); every other question is answered with no.
    bool OnImeMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    bool WantsIme() override { return false; }

    LWindowWidget* Widget() const { return m_widget; }

private:
    void SizeHostToClient();

    LWindowWidget* m_widget;
};

class LDialogWindowWidget : public LWindowWidget {
public:
    // Runs the widget as a modal dialog of width by height dialog units; the result it ended with.
    int RunDialog(HWND owner, int width, int height);
    // Stores the result and ends the owned dialog with it.
    void EndDialog(int result);
    int DialogResult() const { return m_dialogResult; }

    // Creates the widgets (called once the host control exists).
    virtual void BuildWidgets() {}
    void OnCreated() override;
    // The standard dialog commands: 1 OK, 2 Cancel, 9 Help; true when the id was one of them.
    bool HandleCommand(int id);
    // Enter, Escape, Tab and the arrow keys before the focused widget.
    int HandleKeyEvent(WidgetEvent event) override;
    void ShowHelp() override {}

    // The dialog being run (null outside RunDialog).
    LWidgetDialog* Dialog() const { return m_ownedDialog; }
    // Runs the widget in a dialog created modeless, for callers that drive the loop themselves.
    HWND CreateModelessDialog(HWND owner, int width, int height);

protected:
    int m_dialogResult = 2;
};
