#include "text/elements/TextRun.h"

#include "foundation/settings/ProductFeatures.h"
#include "ui/fonts/LFontFamilyList.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <new>

namespace {

void CopyFace(wchar_t* out, const wchar_t* face)
{
    if (!face)
        face = L"";
    wcsncpy(out, face, kFaceNameSize - 1);
    out[kFaceNameSize - 1] = 0;
}

bool IsArial(const wchar_t* name)
{
    return name && _wcsicmp(name, L"Arial") == 0;
}

} // namespace

TextRun::TextRun()
{
    CopyFace(faceName, GetDefaultTextFace());
    paint = PaintValue::FromColour(colour);
}

TextRun::TextRun(const TextRun& other)
{
    CopyFrom(other);
}

TextRun& TextRun::operator=(const TextRun& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

void TextRun::CopyFrom(const TextRun& other)
{
    if (&other == this)
        return;
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    CopyFace(faceName, other.faceName);
    fontSize = other.fontSize;
    colour = other.colour;
    outlineWidth = other.outlineWidth;
    paint = other.paint;
    text.Assign(other.text);
    layoutRect = other.layoutRect;
}

void TextRun::SetFace(const wchar_t* face)
{
    CopyFace(faceName, face);
}

bool TextRun::Equals(const TextRun& a, const TextRun& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           wcscmp(a.faceName, b.faceName) == 0 && a.fontSize == b.fontSize && a.colour.colour == b.colour.colour &&
           a.colour.alpha == b.colour.alpha && a.paint.colour == b.paint.colour && a.paint.alpha == b.paint.alpha &&
           a.outlineWidth == b.outlineWidth && wcscmp(a.text.Text(), b.text.Text()) == 0 &&
           a.layoutRect.left == b.layoutRect.left && a.layoutRect.top == b.layoutRect.top &&
           a.layoutRect.right == b.layoutRect.right && a.layoutRect.bottom == b.layoutRect.bottom;
}

void FreeTextRunList(TextRun*& head)
{
    while (head) {
        TextRun* next = head->next;
        delete head;
        head = next;
    }
}

TextRun* CopyTextRunList(const TextRun* head)
{
    TextRun* copy = nullptr;
    TextRun** tail = &copy;
    for (const TextRun* run = head; run; run = run->next) {
        auto* node = new (std::nothrow) TextRun(*run);
        if (!node)
            continue;
        *tail = node;
        tail = &node->next;
    }
    return copy;
}

uint32_t CountTextRuns(const TextRun* head)
{
    uint32_t count = 0;
    for (; head; head = head->next)
        ++count;
    return count;
}

void AppendTextRun(TextRun*& head, TextRun* run)
{
    if (!run)
        return;
    run->next = nullptr;
    TextRun** link = &head;
    while (*link)
        link = &(*link)->next;
    *link = run;
}

bool FindArialFace(LFontFamilyList& families, wchar_t* out)
{
    for (const FontNameNode* node = families.First(); node; node = node->next) {
        if (IsArial(node->name)) {
            CopyFace(out, node->name);
            return true;
        }
    }
    return false;
}

void ChooseDefaultTextFace(LFontFamilyList& families, bool preferArial, wchar_t* out)
{
    if (preferArial && FindArialFace(families, out))
        return;
    const FontNameNode* first = families.First();
    CopyFace(out, first ? first->name : L"");
}

const wchar_t* GetDefaultTextFace()
{
    static const struct Face {
        wchar_t name[kFaceNameSize] = {};
        Face()
        {
            LFontFamilyList families;
            ChooseDefaultTextFace(families, IsFeatureGs4dOn(), name);
        }
    } face;
    return face.name;
}

int32_t RoundFontSize(float size)
{
    if (!(size == size))
        return 0;
    const double rounded = std::round(static_cast<double>(size));
    if (rounded > 2147483647.0)
        return 2147483647;
    if (rounded < -2147483647.0)
        return -2147483647;
    return static_cast<int32_t>(rounded);
}
