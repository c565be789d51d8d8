#include "document/project/ElementDrawFailure.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/records/EffectStyles.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/text/LFormat.h"

#include <cwchar>

namespace {

thread_local wchar_t t_note[kElementDrawFailureChars] = {};

// The element's effects that the raster drawing lacks, as a phrase ("its drop shadow and glow"), or
// the element kind itself when it has none of them (a freehand stroke).
void DescribeMissing(const Element& element, wchar_t* out, uint32_t size)
{
    ShadowHolder shadow;
    LOptionalValue bevel;
    GlowHolder glows;
    element.GetEffects(shadow, bevel, glows);
    const wchar_t* parts[3] = {};
    int count = 0;
    if (shadow.shadow)
        parts[count++] = L"drop shadow";
    if (bevel.HasValue())
        parts[count++] = L"bevel";
    if (glows.first || glows.second)
        parts[count++] = L"glow";
    if (count == 0) {
        FormatToSizedBuffer(out, size, L"this kind of element cannot be drawn here yet");
        return;
    }
    if (count == 1)
        FormatToSizedBuffer(out, size, L"its %s cannot be drawn yet", parts[0]);
    else if (count == 2)
        FormatToSizedBuffer(out, size, L"its %s and %s cannot be drawn yet", parts[0], parts[1]);
    else
        FormatToSizedBuffer(out, size, L"its %s, %s and %s cannot be drawn yet", parts[0], parts[1], parts[2]);
}

} // namespace

void NoteElementNotDrawn(const Element& element, const Layer& layer)
{
    wchar_t missing[96];
    DescribeMissing(element, missing, 96);
    FormatToSizedBuffer(t_note, kElementDrawFailureChars,
                        L"The element \"%s\" (%s) on layer \"%s\" could not be drawn: %s.", element.GetDisplayName(),
                        element.GetTypeKey(), layer.name, missing);
}

void ClearElementNotDrawn()
{
    t_note[0] = L'\0';
}

bool GetElementNotDrawn(wchar_t* text)
{
    wcsncpy(text, t_note, kElementDrawFailureChars - 1);
    text[kElementDrawFailureChars - 1] = L'\0';
    return text[0] != L'\0';
}
