// Dialog templates built in memory: a DLGTEMPLATE header without items, in the dialog font every
// in-memory template uses ("MS Shell Dlg 2" at TemplateFontSize points), in a movable global block of
// at least 1,024 bytes (larger when the caption needs it, never written past).
#pragma once

#include <windows.h>

#include <cstddef>

// The face name of every template built in memory.
constexpr const wchar_t* kTemplateFontFace = L"MS Shell Dlg 2";
// The window class that adds a drop shadow to the system dialog class.
constexpr const wchar_t* kDropShadowDialogClass = L"LDropShadowDialog";
// The size of a template block (a block grows past it only for a long caption).
constexpr size_t kTemplateBlockBytes = 1024;

// The dialog font's point size for a work area and a line height (of the 8-point dialog font) in
// pixels and a text scale factor: the smaller of the size at which 55 lines fill the work area (never
// below 8) and 8 times the factor, rounded half away from zero.
int ComputeTemplateFontSize(int workAreaHeight, int lineHeight, double textScale);
// The point size of every in-memory template, computed once for the process from the screen.
int TemplateFontSize();
// Replaces the system's text scale factor (GetTextScaleFactor) for the font size; it is read only on
// Windows 10 or later. Null restores the system's. Also forgets the cached font size.
void SetTextScaleFactorSource(double (*source)());
// Forgets the cached font size (tests).
void ResetTemplateFontSizeForTesting();

// Registers "LDropShadowDialog" (the system dialog class with CS_DROPSHADOW) in the program's module
// once; true when the class exists.
bool RegisterDropShadowDialogClass();

// What a template holds besides the font.
struct DialogTemplateRequest {
    DWORD style = 0; // DS_SETFONT is always added
    DWORD exStyle = 0;
    int width = 0; // dialog units, kept within 0..32767
    int height = 0;
    const wchar_t* caption = nullptr; // null or empty: none
    bool dropShadow = false;          // window class "LDropShadowDialog" instead of the system's
};

// An owned template block; frees it on destruction.
class LDialogTemplate {
public:
    LDialogTemplate() = default;
    ~LDialogTemplate();
    LDialogTemplate(LDialogTemplate&& other) noexcept : m_block(other.Release()), m_size(other.m_size) {}
    LDialogTemplate& operator=(LDialogTemplate&& other) noexcept;
    LDialogTemplate(const LDialogTemplate&) = delete;
    LDialogTemplate& operator=(const LDialogTemplate&) = delete;

    // Builds the template; false without memory (the object is then empty).
    bool Build(const DialogTemplateRequest& request);
    // The same with the size in average characters and lines: width x 4 and height x 8 dialog units,
    // truncated to whole units.
    bool BuildInCharacters(DWORD style, DWORD exStyle, float columns, float lines, const wchar_t* caption,
                           bool dropShadow);

    HGLOBAL Handle() const { return m_block; }
    // Size of the block in bytes.
    size_t Size() const { return m_size; }
    // Hands the block over to the caller (who frees it with GlobalFree).
    HGLOBAL Release();
    void Free();

    // Creates a modeless dialog from the template; null when there is no template or creation fails.
    HWND CreateModeless(HWND owner, DLGPROC procedure, LPARAM parameter) const;
    // Runs a modal dialog from the template; -1 when there is no template or creation fails.
    INT_PTR RunModal(HWND owner, DLGPROC procedure, LPARAM parameter) const;

private:
    HGLOBAL m_block = nullptr;
    size_t m_size = 0;
};

// Dialog units for a size in average characters (x 4) and lines (x 8), truncated.
int CharactersToDialogUnitsX(float columns);
int LinesToDialogUnitsY(float lines);

// Gives a dialog resource template (DLGTEMPLATE or DLGTEMPLATEEX) in the block the point size and
// the face "MS Shell Dlg 2", adding DS_SETFONT. When the font block changes length the items after
// it move (kept 4-byte aligned) and size grows or shrinks by the difference. The block holds
// capacity bytes, of which the template takes size. False, with the template unchanged, when the
// template is malformed, the face is too long or the move would pass the block.
bool ReplaceTemplateFont(void* block, size_t capacity, size_t& size, int pointSize);

// The bytes a dialog resource template (DLGTEMPLATE or DLGTEMPLATEEX with its items) takes, read no
// further than limit bytes; 0 when it is malformed within the limit.
size_t DialogTemplateExtent(const void* block, size_t limit);
// Gives a template that others allocated (such as the one a property sheet hands its callback before
// it creates the sheet) the program's dialog font without writing past the template's own extent:
// the face and point size when the new font block fits there, otherwise the point size alone when the
// template names a font. False when nothing could be changed.
bool SetTemplateFontInPlace(void* block, int pointSize);
