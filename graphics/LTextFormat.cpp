#include "graphics/LTextFormat.h"

#include "graphics/GdipFlat.h"

namespace {

StringAlignment AlignmentOf(int value)
{
    return value == 1 ? StringAlignmentCenter : value == 2 ? StringAlignmentFar : StringAlignmentNear;
}

StringTrimming TrimmingOf(int value)
{
    return value >= 1 && value <= 3 ? static_cast<StringTrimming>(value) : StringTrimmingNone;
}

HotkeyPrefix PrefixOf(int value)
{
    return value == 1 ? HotkeyPrefixShow : value == 2 ? HotkeyPrefixHide : HotkeyPrefixNone;
}

void SetLayout(GpStringFormat* format, const LTextFormat& text, bool withPrefix)
{
    GdipSetStringFormatAlign(format, AlignmentOf(text.horizontalAlignment));
    GdipSetStringFormatLineAlign(format, AlignmentOf(text.verticalAlignment));
    GdipSetStringFormatTrimming(format, TrimmingOf(text.trimming));
    if (withPrefix)
        GdipSetStringFormatHotkeyPrefix(format, PrefixOf(text.hotkeyPrefix));
}

GpStringFormat* CloneTypographic()
{
    GpStringFormat* generic = nullptr;
    if (GdipStringFormatGetGenericTypographic(&generic) != Ok || !generic)
        return nullptr;
    GpStringFormat* clone = nullptr;
    if (GdipCloneStringFormat(generic, &clone) != Ok)
        return nullptr;
    return clone;
}

} // namespace

GpStringFormat* CreatePlainStringFormat(const LTextFormat& text, bool withHotkeyPrefix)
{
    GpStringFormat* format = nullptr;
    if (GdipCreateStringFormat(0, LANG_NEUTRAL, &format) != Ok)
        return nullptr;
    SetLayout(format, text, withHotkeyPrefix);
    INT flags = 0;
    if (text.wrap == 0)
        flags |= kStringFormatNoWrap;
    if (text.clip == 0)
        flags |= kStringFormatNoClip;
    GdipSetStringFormatFlags(format, flags);
    return format;
}

GpStringFormat* CreateTypographicStringFormat(const LTextFormat& text)
{
    GpStringFormat* format = CloneTypographic();
    if (!format)
        return nullptr;
    SetLayout(format, text, true);
    INT flags = 0;
    GdipGetStringFormatFlags(format, &flags);
    flags = (flags & ~kStringFormatLineLimit) | kStringFormatMeasureTrailingSpaces;
    if (text.wrap != 0)
        flags &= ~(kStringFormatNoWrap | kStringFormatLineLimit);
    else
        flags |= kStringFormatNoWrap;
    if (text.clip != 0)
        flags &= ~kStringFormatNoClip;
    else
        flags |= kStringFormatNoClip;
    GdipSetStringFormatFlags(format, flags);
    return format;
}

GpStringFormat* CreatePointStringFormat()
{
    GpStringFormat* format = CloneTypographic();
    if (!format)
        return nullptr;
    INT flags = 0;
    GdipGetStringFormatFlags(format, &flags);
    flags = (flags & ~kStringFormatLineLimit) | kStringFormatNoWrap | kStringFormatNoClip |
            kStringFormatMeasureTrailingSpaces;
    GdipSetStringFormatFlags(format, flags);
    return format;
}
