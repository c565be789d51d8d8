#include "newproject/CreateShapeDialog.h"

#include "foundation/settings/MeasureUnits.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/TextHelpers.h"
#include "newproject/ShapeSizeUnits.h"
#include "newproject/SizeUnits.h"

#include <commctrl.h>

#include <cwchar>
#include <cwctype>

namespace {

constexpr int kSdTextChanged = 31; // + 0 width, + 1 height
constexpr int kSdFocusGained = 33;
constexpr int kSdFocusLost = 35;
constexpr int kSdDialogResource = 78;

} // namespace

CreateShapeDialog::CreateShapeDialog(float width, float height, const wchar_t* name, unsigned resolution)
        : width(width), height(height), m_proportion(height != 0.0f ? width / height : 1.0f),
          m_resolution(resolution ? resolution : 72)
{
    if (name)
        wcsncpy(m_name, name, 259);
}

bool CreateShapeDialog::Run(HWND owner)
{
    return RunModal(owner, kSdDialogResource);
}

void CreateShapeDialog::OnInitDialog()
{
    m_unit = ReadDefaultUnit();
    m_name[0] = static_cast<wchar_t>(towupper(m_name[0]));
    FormatToBufferW(m_title, 300, L"Create %s", m_name);
    SetText(m_title);
    m_updating = true;
    FormatSizeText(kWidthEdit, true);
    FormatSizeText(kHeightEdit, true);
    m_updating = false;
    MapItemNotification(kWidthEdit, kSdTextChanged, EN_CHANGE);
    MapItemNotification(kHeightEdit, kSdTextChanged + 1, EN_CHANGE);
    MapItemNotification(kWidthEdit, kSdFocusGained, EN_SETFOCUS);
    MapItemNotification(kHeightEdit, kSdFocusGained + 1, EN_SETFOCUS);
    MapItemNotification(kWidthEdit, kSdFocusLost, EN_KILLFOCUS);
    MapItemNotification(kHeightEdit, kSdFocusLost + 1, EN_KILLFOCUS);
}

void CreateShapeDialog::OnAfterShow()
{
    // Posted: the dialog manager gives the first edit the focus once initialisation is over.
    PostMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDOK)), TRUE);
}

void CreateShapeDialog::FormatSizeText(int edit, bool withUnit)
{
    wchar_t text[64];
    FormatShapeSize(ValueOf(edit), m_unit, m_resolution, withUnit, text, 64);
    if (withUnit) {
        // The unit goes when the text would not fit into the edit with two spaces to spare.
        RECT client = {};
        GetClientRect(Item(edit), &client);
        const int room = client.right - 2 * GetTextWidthInWindowFont(Item(edit), L" ");
        if (GetTextWidthInWindowFont(Item(edit), text) > room)
            FormatShapeSize(ValueOf(edit), m_unit, m_resolution, false, text, 64);
    }
    const bool updating = m_updating;
    m_updating = true;
    SetItemText(edit, text);
    m_updating = updating;
}

void CreateShapeDialog::ReadSizeValue(int edit)
{
    wchar_t text[260];
    GetItemText(edit, text);
    if (IsDecimalNumberW(text))
        ValueOf(edit) = static_cast<float>(ShapeSizeToPixels(wcstod(text, nullptr), m_unit, m_resolution));
}

bool CreateShapeDialog::ValidateSizeText(int edit, float& pixels)
{
    wchar_t text[260];
    GetItemText(edit, text);
    const wchar_t* message = ValidateShapeSizeText(text, m_unit, m_resolution, pixels);
    if (!message)
        return true;
    ShowItemBalloon(edit, TTI_WARNING, nullptr, message);
    return false;
}

void CreateShapeDialog::OnCommand(WPARAM wparam, int)
{
    const int id = LOWORD(wparam);
    if (m_updating || id < kSdTextChanged || id > kSdFocusLost + 1)
        return;
    const int edit = (id - kSdTextChanged) % 2 == 0 ? kWidthEdit : kHeightEdit;
    if (id < kSdFocusGained) {
        ReadSizeValue(edit);
        if (keepProportions && m_proportion > 0.0f) {
            if (edit == kWidthEdit)
                height = width / m_proportion;
            else
                width = height * m_proportion;
            FormatSizeText(edit == kWidthEdit ? kHeightEdit : kWidthEdit, true);
        }
        return;
    }
    float pixels = 0.0f;
    if (id < kSdFocusLost) {
        ValidateSizeText(edit, pixels);
        FormatSizeText(edit, false);
        return;
    }
    // Leaving for Cancel asks nothing.
    if (GetFocus() == Item(IDCANCEL))
        return;
    if (ValidateSizeText(edit, pixels))
        FormatSizeText(edit, true);
}

bool CreateShapeDialog::OnOK()
{
    float w = 0.0f;
    float h = 0.0f;
    if (!ValidateSizeText(kWidthEdit, w) || !ValidateSizeText(kHeightEdit, h))
        return false;
    width = w;
    height = h;
    return true;
}
