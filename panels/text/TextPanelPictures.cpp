#include "panels/text/TextPanelPictures.h"

#include "foundation/system/SystemInfo.h"
#include "panels/ButtonPictures.h"

namespace {

constexpr int kTogglePictureSide = 16;

} // namespace

void CreatePictureToggle(LWindow& window, int id, int pictureId, const wchar_t* fallbackText)
{
    HBITMAP picture = MakeButtonPicture(pictureId, kTogglePictureSide, kTogglePictureSide);
    const DWORD image = picture ? (IsRunningOnWine() ? BS_ICON : BS_BITMAP) : 0;
    window.CreateButton(picture ? L"" : fallbackText, BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP | image, false, id);
    if (picture && !window.SetItemBitmap(id, picture)) {
        DeleteObject(picture);
        window.SetItemText(id, fallbackText);
    }
}

HBITMAP CreatePictureIcon(LWindow& window, int id, int pictureId, int side)
{
    HWND icon = window.CreateStatic(SS_BITMAP | SS_CENTERIMAGE, L"", id);
    HBITMAP picture = icon ? MakeButtonPicture(pictureId, side, side) : nullptr;
    if (!picture)
        return nullptr;
    HBITMAP previous = reinterpret_cast<HBITMAP>(
            SendMessageW(icon, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    if (previous && previous != picture)
        DeleteObject(previous);
    return picture;
}
