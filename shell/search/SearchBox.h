// The feature search field of the main window's caption: a one-line rich-text field, the drop-down list
// of the first five matches while the user types, and the "Search Features" dialog on Enter. A chosen
// result reaches the owner as WM_APP + 200 + the box's notification code with a copy of the entry as
// wparam, which the owner frees.
#pragma once

#include "imaging/LImage.h"
#include "shell/search/FeatureSearch.h"
#include "shell/search/SearchDropDown.h"
#include "shell/search/SearchFeaturesDialog.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/skin/LFrameCaptionHandler.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

class LWindow;

// The codes the field's editor reports to the owner with (a change to draw, a changed text).
constexpr int kSearchFieldChangeCode = 133;
constexpr int kSearchFieldTextCode = 134;

// Asks the caption's search field to hide its list at its next painting (the frame moved).
void RequestSearchListHide();

// The searchable-list flag of the caption's search field ("QUORVELSearchbarv2on" / "...off").
bool IsFeatureSearchbarv2On();

class SearchBox : public LCaptionSearchPart {
public:
    explicit SearchBox(FeatureSearch& search = ProcessFeatureSearch());
    ~SearchBox() override;
    SearchBox(const SearchBox&) = delete;
    SearchBox& operator=(const SearchBox&) = delete;

    // Remembers the owner and the result code; the drop-down is 80 dialog units of the owner tall and
    // the field's text one character height of the owner.
    void Attach(int notificationCode, LWindow* owner);
    // Moves the entries to the end of the searchable list (the caller's list is left empty).
    void AddItems(FeatureSearchEntry*& list) { m_search.AddItems(list); }

    // Points relative to the owner window's top-left corner.
    bool HitTest(int x, int y) const;
    // Paints the field into the caption area; nothing while disabled.
    void Paint(HDC dc, const RECT& area, int rightMargin);
    void OnMouseDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseUp();
    // Key code: virtual key plus 0x20000 for Ctrl and 0x40000 for Shift. True when the box used it.
    bool OnKey(uint32_t code);
    void OnChar(wchar_t character);
    // A press anywhere (window-relative point): true when it ended the box's activity (the click is used).
    bool OnClickElsewhere(int x, int y, bool insideDropDown);
    void Deactivate();
    // Draws the field again (the host's repaint, else the owner's frame).
    void Redraw();
    void SetRedrawHandler(std::function<void()> handler) { m_redraw = std::move(handler); }

    // Enter: every match into the "Search Features" dialog, or the online help search when nothing
    // matched; then the box is inactive.
    void RunFullSearch();
    // Ctrl+Shift+Q on an inactive box: the dialog with an empty keyword.
    void OpenSearchDialog(const wchar_t* keyword);
    // The drop-down, while shown, lists the matches of the field's text again.
    void RefreshResults();
    // A row of the drop-down was chosen.
    void ChooseDropDownRow(int row);

    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsActive() const { return m_active; }
    bool IsHintShown() const { return m_hint; }
    bool IsHovered() const { return m_hover; }
    std::wstring FieldText() const;
    void SetFieldText(const wchar_t* text);
    const RECT& FieldRect() const { return m_field; }
    SearchDropDown& DropDown() { return m_dropDown; }
    SearchFeaturesDialog& Dialog() { return m_dialog; }
    HWND Tooltip() const { return m_tooltip; }

    // LCaptionSearchPart.
    void PaintInCaption(HDC dc, const RECT& band, int rightMargin) override { Paint(dc, band, rightMargin); }
    RECT CaptionFieldRect() const override { return m_disabled ? RECT{} : m_field; }
    bool CaptionHitTest(int x, int y) const override { return !m_disabled && HitTest(x, y); }
    bool CaptionMouseDown(int x, int y) override;
    bool CaptionMouseMove(int x, int y) override;
    bool CaptionMouseUp(int x, int y) override;
    bool IsCaptionPartOpen() const override { return m_active || m_dropDown.IsVisible(); }

private:
    void Activate();
    void UpdateDropDown();
    void RepeatLastSearch();
    void Paste();
    void ClearHint();
    void ShowHint();
    void ShowTooltip();
    void HideTooltip();
    void SetFieldColour(COLORREF colour);
    void LayoutField();
    // The field's fill, outline, icon, text and caret into a surface of the field's size.
    void DrawField(HDC dc, int width, int height, bool windows10);
    // The field's text box for the editor (text starts after the icon).
    LRectF TextRect() const;
    HWND OwnerHandle() const;

    FeatureSearch& m_search;
    LWindow* m_owner = nullptr;
    int m_code = 0;
    RECT m_field = {};
    RichTextDocument m_document;
    RichTextEditor m_editor;
    LImage m_icon;
    LImage m_invertedIcon;
    bool m_disabled = false;
    bool m_active = false;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_hint = false;
    bool m_dropDownAllowed = false;
    SearchDropDown m_dropDown;
    SearchFeaturesDialog m_dialog;
    HWND m_tooltip = nullptr;
    std::function<void()> m_redraw;
};
