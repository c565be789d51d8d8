// The colours of the dark skin. Each accessor answers one constant COLORREF, so that every skinned
// control of the toolkit paints from the same set.
#pragma once

#include <windows.h>

// Window and panel background, statics' background, the text background of group-box captions.
inline COLORREF GetSkinBackgroundColour()
{
    return 0x4B4B4B;
}
// Inner line of group-box frames, upper line of etched frames.
inline COLORREF GetSkinShadowLineColour()
{
    return 0x202020;
}
// Text shadow of skinned statics and group-box captions; caption colour of skinned windows.
inline COLORREF GetSkinDarkColour()
{
    return 0x303030;
}
// Faces of skinned controls.
inline COLORREF GetSkinControlColour()
{
    return 0x404040;
}
// Backgrounds of skinned controls.
inline COLORREF GetSkinControlBackgroundColour()
{
    return 0x4B4B4B;
}
// Hot (hovered) parts of skinned controls.
inline COLORREF GetSkinHotColour()
{
    return 0x5C5C5C;
}
// Outer line of group-box frames, lower line of etched frames.
inline COLORREF GetSkinLightLineColour()
{
    return 0x646464;
}
// Skinned scroll and icon parts.
inline COLORREF GetSkinPartColour()
{
    return 0x404040;
}
inline COLORREF GetSkinPartLightColour()
{
    return 0x646464;
}

// Other fixed colours of the skin.
constexpr COLORREF kSkinTextColour = 0xFFFFFF;
constexpr COLORREF kSkinDisabledButtonTextColour = 0xA0A0A0;
constexpr COLORREF kSkinGroupCaptionTextColour = 0xCDCDCD;
constexpr COLORREF kSkinInsertMarkColour = 0xF3A800;
constexpr COLORREF kSkinHotButtonFrameColour = 0x00B8F5;
constexpr COLORREF kSkinDropArrowColour = 0xCDCDCD;
constexpr COLORREF kSkinDisabledDropArrowColour = 0xA0A0A0;
