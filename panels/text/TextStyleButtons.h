// What the two text option panels share: the "B", "I" and "U" buttons with their fonts, the font-size
// field (up-down 3004 with its edit 3005, 1-255) and the notifications both send to the host.
#pragma once

#include "ui/fonts/FontCombo.h"
#include "ui/window/LWindow.h"

#include <windows.h>

#include <cstdint>
#include <memory>

// Items of both panels.
constexpr int kTextBoldButton = 3000;
constexpr int kTextItalicButton = 3001;
constexpr int kTextUnderlineButton = 3002;
constexpr int kTextSizeLabel = 3003;
constexpr int kTextSizeSpin = 3004; // its edit is 3005
constexpr int kTextSizeEdit = 3005;
constexpr int kTextFontCombo = 3007;
// Commands of both panels.
constexpr int kTextSizeTyped = 1001;
constexpr int kTextFontChosen = 1003;
constexpr int kTextSizeLeft = 1005;
constexpr int kTextSizeEntered = 1011;
// Notifications to the host (WM_APP + 200 + code).
constexpr int kTextNotifyApplied = 2;
constexpr int kTextNotifyToolApplied = 7;
constexpr int kTextNotifyChanged = 35;
constexpr int kTextNotifyOpacity = 37;
constexpr int kTextNotifyCurveType = 73;
constexpr int kTextNotifyRotation = 102;
constexpr int kTextNotifyEditFocus = 130;
constexpr int kTextNotifyEditLeft = 151;

// Dialog units of both panels' layouts.
constexpr int kTextPanelMarginUnits = 7;
constexpr int kTextPanelGapUnits = 4;
constexpr int kTextPanelComboUnits = 16;
constexpr int kTextPanelButtonUnits = 14;
constexpr int kTextPanelEditUnits = 12;
constexpr int kTextPanelWidthUnits = 172;

constexpr int kTextSizeMinimum = 1;
constexpr int kTextSizeMaximum = 255;
constexpr const wchar_t* kTextSizeRangeMessage = L"Font size must be between 1 and 255";

// The character settings both panels hold.
struct TextStyleValues {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int32_t size = 12;
    wchar_t face[260] = {};
};

// What HandleSharedTextCommand did with a command.
enum class SharedTextCommand {
    NotShared, // not one of the shared commands
    Handled,   // done (a focus notice sent, or nothing to take)
    Changed,   // a value was taken: the panel records and announces it
};

// The commands both panels share: the style buttons toggle their flag and check state; the size field's
// change takes a size of 1-255 unless updating; its focus and focus loss (with the range check) send 130
// and 151; the font list's choice takes the face.
SharedTextCommand HandleSharedTextCommand(LWindow& window, int item, TextStyleValues& values, bool updating,
                                          HWND notify);

// The fonts of the style buttons: bold, "Times New Roman" italic and underlined, made once from the
// panel's font and freed with the holder.
class TextStyleFonts {
public:
    TextStyleFonts() = default;
    ~TextStyleFonts();
    TextStyleFonts(const TextStyleFonts&) = delete;
    TextStyleFonts& operator=(const TextStyleFonts&) = delete;

    void Create(HWND window);
    HFONT bold = nullptr;
    HFONT italic = nullptr;
    HFONT underline = nullptr;
};

// Makes the font list (3007) of the installed families, kept in lists, with its notification 1003.
void CreateTextFontList(LWindow& window, std::unique_ptr<FontEnumLists>& lists);
// Selects the face in the font list, its first entry when the face is not listed.
void SelectTextFace(LWindow& window, const wchar_t* face);
// The chosen entry's face into face (260 characters); false, face untouched, without a choice.
bool ReadChosenFace(const LWindow& window, wchar_t* face);
// Copies at most 259 characters of the face (null: empty).
void CopyTextFace(wchar_t* target, const wchar_t* face);
// Makes the three push-like buttons with their fonts and tooltips ("Bold", "Italic", "Underline").
void CreateTextStyleButtons(LWindow& window, TextStyleFonts& fonts, HWND& tooltips);
// Makes the label "Font Size:" and the size field with its edit notifications.
void CreateTextSizeField(LWindow& window);
// The style buttons show the flags.
void ShowTextStyleFlags(LWindow& window, bool bold, bool italic, bool underline);
// Writes the value into an up-down field under the raised guard (the panel ignores its own edit change).
void SetGuardedSpin(LWindow& window, int spinId, int value, uint8_t& guard);
// The size field lost the focus: a value outside 1-255 goes to the nearer bound and the warning balloon
// tells the range. False when the value had to be clamped.
bool CheckTextSizeField(LWindow& window);
// Sends the code to the window (nothing without one).
void SendTextNotice(HWND notify, int code, WPARAM wparam, LPARAM lparam);
