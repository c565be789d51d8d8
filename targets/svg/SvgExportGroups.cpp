// Effect groups of the SVG export target: opacity, rotation, scale and translation groups whose
// content is moved into the parent with the group's opacity or transform, and inner and outer glows
// built from masks and a blurred colour rectangle.
#include "targets/svg/SvgExportTarget.h"

#include "foundation/text/LFormat.h"
#include "targets/svg/SvgWriting.h"

#include <cwchar>
#include <new>

namespace {

// Gradients, filters and uses keep their own opacity and transform when a group moves them. So do
// the definitions that are only drawn through the shapes that refer to them (masks, patterns, symbols
// and the defs of fill masks): those shapes carry the group's opacity and transform already, and a
// transform on a mask or pattern would apply it twice (some viewers refuse such a file altogether).
bool KeepsOwnStyle(const LXmlNode& node)
{
    static const wchar_t* const kNames[] = {L"radialGradient", L"linearGradient", L"filter", L"use",
                                            L"mask",           L"pattern",        L"symbol", L"defs"};
    const wchar_t* name = node.name ? node.name : L"";
    for (const wchar_t* kept : kNames) {
        if (!std::wcscmp(name, kept))
            return true;
    }
    return false;
}

bool NameIs(const LXmlNode& node, const wchar_t* name)
{
    return node.name && !std::wcscmp(node.name, name);
}

// Fill and stroke of a glow mask's copy: black or white, a fill of "none" kept.
void Recolour(LXmlNode& node, bool black)
{
    const wchar_t* colour = black ? L"rgb(0,0,0)" : L"rgb(255,255,255)";
    if (std::wcscmp(node.GetAttribute(L"fill", L""), L"none") != 0) {
        node.SetAttribute(L"fill", colour);
        node.SetAttribute(L"fill-opacity", L"1.000");
    }
    node.SetAttribute(L"stroke", colour);
}

} // namespace

SvgExportTarget* SvgExportTarget::OpenChild()
{
    delete m_child;
    m_child = new (std::nothrow) SvgExportTarget(m_width, m_height);
    if (!m_child)
        return nullptr;
    m_child->m_idCounter = m_idCounter;
    m_child->m_lastPaintNumber = m_lastPaintNumber;
    m_child->m_shadowCounter = m_shadowCounter;
    m_child->m_imageCounter = m_imageCounter;
    m_child->m_embedImages = m_embedImages;
    m_child->m_tracedImagesAsBitmaps = m_tracedImagesAsBitmaps;
    m_shadowCounter += 1;
    m_idCounter += 1024;
    return m_child;
}

DrawTarget* SvgExportTarget::BeginOpacityGroup(uint8_t opacity)
{
    m_groupOpacity = opacity;
    return OpenChild();
}

DrawTarget* SvgExportTarget::BeginRotateGroup(float angleDegrees, float centreX, float centreY)
{
    m_rotation[0] = angleDegrees;
    m_rotation[1] = centreX;
    m_rotation[2] = centreY;
    return OpenChild();
}

DrawTarget* SvgExportTarget::BeginScaleGroup(float scaleX, float scaleY)
{
    m_scale[0] = scaleX;
    m_scale[1] = scaleY;
    return OpenChild();
}

DrawTarget* SvgExportTarget::BeginTranslateGroup(float dx, float dy)
{
    m_translation[0] = dx;
    m_translation[1] = dy;
    return OpenChild();
}

DrawTarget* SvgExportTarget::BeginInnerGlow(GlowStyle glow)
{
    m_glowColour = glow.GetColour();
    m_glowSize = glow.size;
    return OpenChild();
}

DrawTarget* SvgExportTarget::BeginOuterGlow(GlowStyle glow)
{
    m_glowColour = glow.GetColour();
    m_glowSize = glow.size;
    SvgExportTarget* child = OpenChild();
    if (child)
        child->m_imageFiltersWritten = m_imageFiltersWritten;
    return child;
}

void SvgExportTarget::TakeChildTracedAndImages(const char* wrapperFormat, bool haveWrapper)
{
    SvgExportTarget* child = m_child;
    if (haveWrapper) {
        LByteString wrapped;
        const char* inner = child->m_pendingTraced.Text();
        // The format's "%s" stands for the child's text; the numbers are filled in by the caller's
        // format already, so only the text is put in here.
        const char* mark = std::strstr(wrapperFormat, "%s");
        if (mark) {
            wrapped.AppendBytes(wrapperFormat, static_cast<uint32_t>(mark - wrapperFormat));
            wrapped.Append(inner);
            wrapped.Append(mark + 2);
        }
        m_pendingTraced.Append(wrapped);
    } else {
        m_pendingTraced.Append(child->m_pendingTraced);
    }
    // The child's image files go to the front of this list, newest first as they were.
    if (child->m_imageFiles) {
        ImageFileEntry* last = child->m_imageFiles;
        while (last->next)
            last = last->next;
        last->next = m_imageFiles;
        m_imageFiles = child->m_imageFiles;
        child->m_imageFiles = nullptr;
    }
    m_imageCounter = child->m_imageCounter;
}

void SvgExportTarget::CloseChild(GroupKind kind)
{
    SvgExportTarget* child = m_child;
    if (!child)
        return;
    const double a = m_groupOpacity / 255.0;
    wchar_t prefix[260] = {};
    char wrapper[300] = {};
    switch (kind) {
    case GroupKind::Opacity:
        FormatToBufferNarrow(wrapper, "<g opacity=\"%.3f\">%%s</g>", a);
        break;
    case GroupKind::Rotate:
        FormatToBuffer(prefix, L"rotate(%.2f,%.2f,%.2f)", m_rotation[0], m_rotation[1], m_rotation[2]);
        FormatToBufferNarrow(wrapper, "<g transform=\"rotate(%.2f,%.2f,%.2f)\">%%s</g>", m_rotation[0], m_rotation[1],
                             m_rotation[2]);
        break;
    case GroupKind::Scale:
        FormatToBuffer(prefix, L"scale(%.3f,%.3f)", m_scale[0], m_scale[1]);
        FormatToBufferNarrow(wrapper, "<g transform=\"scale(%.3f,%.3f)\">%%s</g>", m_scale[0], m_scale[1]);
        break;
    case GroupKind::Translate:
        FormatToBuffer(prefix, L"translate(%.3f,%.3f)", m_translation[0], m_translation[1]);
        FormatToBufferNarrow(wrapper, "<g transform=\"translate(%.3f,%.3f)\">%%s</g>", m_translation[0],
                             m_translation[1]);
        break;
    }

    LXmlNode* node = child->m_root.firstChild;
    child->m_root.firstChild = nullptr;
    child->TreeChanged();
    // An opacity group fades its content as one picture (a shadow does not show through the faded
    // shape that casts it): the content moves whole into one group that carries the opacity.
    if (kind == GroupKind::Opacity && node) {
        if (LXmlNode* faded = NewElement(L"g")) {
            faded->SetAttributeFormat(L"opacity", L"%.3f", a);
            faded->firstChild = node;
            node = nullptr;
            AppendToContainer(faded);
        }
    }
    while (node) {
        LXmlNode* following = node->next;
        node->next = nullptr;
        if (!KeepsOwnStyle(*node)) {
            if (kind == GroupKind::Opacity) {
                const double own = ReadSvgDecimal(node->GetAttribute(L"opacity", nullptr), 1.0);
                node->SetAttributeFormat(L"opacity", L"%.3f", own * a);
            } else {
                const wchar_t* previous = node->GetAttribute(L"transform", nullptr);
                if (!previous) {
                    node->SetAttribute(L"transform", prefix);
                } else {
                    LString joined(prefix);
                    joined.AppendChar(L',');
                    joined.Append(previous);
                    node->SetAttribute(L"transform", joined.Text());
                }
            }
        }
        AppendToContainer(node);
        node = following;
    }
    TakeChildTracedAndImages(wrapper, true);
    if (kind == GroupKind::Rotate) {
        m_idCounter = child->m_idCounter;
        m_lastPaintNumber = child->m_lastPaintNumber;
        m_shadowCounter = child->m_shadowCounter;
        m_embedImages = child->m_embedImages;
    }
    delete m_child;
    m_child = nullptr;
}

void SvgExportTarget::EndOpacityGroup()
{
    CloseChild(GroupKind::Opacity);
}

void SvgExportTarget::EndRotateGroup()
{
    CloseChild(GroupKind::Rotate);
}

void SvgExportTarget::EndScaleGroup()
{
    CloseChild(GroupKind::Scale);
}

void SvgExportTarget::EndTranslateGroup()
{
    CloseChild(GroupKind::Translate);
}

int SvgExportTarget::EndInnerGlow(int* status, LTaskContext*)
{
    return EndGlow(status, false);
}

int SvgExportTarget::EndOuterGlow(int* status, LTaskContext*)
{
    return EndGlow(status, true);
}

void SvgExportTarget::AppendImageFilter(bool black)
{
    LXmlNode* filter = NewElement(L"filter");
    LXmlNode* matrix = NewElement(L"feColorMatrix");
    if (!filter || !matrix) {
        delete filter;
        delete matrix;
        return;
    }
    filter->SetAttribute(L"id", black ? L"blackImgFilter" : L"whiteImgFilter");
    matrix->SetAttribute(L"in", L"SourceGraphic");
    matrix->SetAttribute(L"type", L"matrix");
    matrix->SetAttribute(L"values", black ? L"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 1 1 0"
                                          : L"0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 1 1 1 1 0");
    filter->AppendChild(matrix);
    AppendToContainer(filter);
}

void SvgExportTarget::RecolourSymbolCopy(LXmlNode& copy, bool black)
{
    for (LXmlNode* part = copy.firstChild; part; part = part->next) {
        if (NameIs(*part, L"path")) {
            Recolour(*part, black);
        } else if (NameIs(*part, L"image")) {
            part->SetAttribute(L"filter", black ? L"url(#blackImgFilter)" : L"url(#whiteImgFilter)");
        }
    }
}

void SvgExportTarget::WriteGlowSymbolCopies(const LXmlNode& symbol, uint32_t& k)
{
    bool hasImage = false;
    for (const LXmlNode* part = symbol.firstChild; part; part = part->next)
        hasImage = hasImage || NameIs(*part, L"image");
    for (int pass = 0; pass < 2; ++pass) {
        const bool black = pass == 0;
        if (hasImage && !m_imageFiltersWritten)
            AppendImageFilter(black);
        LXmlNode* copy = new (std::nothrow) LXmlNode;
        if (copy) {
            copy->CopyFrom(symbol);
            copy->SetAttributeFormat(L"id", L"Symbol%u", k);
            RecolourSymbolCopy(*copy, black);
            AppendToContainer(copy);
        }
        ++k;
    }
    if (hasImage)
        m_imageFiltersWritten = true;
}

int SvgExportTarget::EndGlow(int* status, bool outer)
{
    SvgExportTarget* child = m_child;
    if (!child) {
        if (status)
            *status = kDrawDone;
        return kDrawDone;
    }
    LXmlNode* node = child->m_root.firstChild;
    child->m_root.firstChild = nullptr;
    child->TreeChanged();
    uint32_t k = m_idCounter;
    bool followsSymbol = false;
    while (node) {
        LXmlNode* following = node->next;
        node->next = nullptr;
        const bool afterSymbol = followsSymbol;
        followsSymbol = false;
        if (outer && (NameIs(*node, L"filter") || NameIs(*node, L"mask"))) {
            AppendToContainer(node);
            node = following;
            continue;
        }
        if (NameIs(*node, L"symbol")) {
            WriteGlowSymbolCopies(*node, k);
            AppendToContainer(node);
            followsSymbol = true;
            node = following;
            continue;
        }
        LXmlNode* blackCopy = new (std::nothrow) LXmlNode;
        LXmlNode* whiteCopy = new (std::nothrow) LXmlNode;
        if (!blackCopy || !whiteCopy) {
            delete blackCopy;
            delete whiteCopy;
            AppendToContainer(node);
            node = following;
            continue;
        }
        blackCopy->CopyFrom(*node);
        whiteCopy->CopyFrom(*node);
        bool usesOnly = false;
        if (afterSymbol && NameIs(*node, L"g")) {
            usesOnly = true;
            for (const LXmlNode* part = node->firstChild; part; part = part->next)
                usesOnly = usesOnly && NameIs(*part, L"use");
            if (!usesOnly) {
                // A stamp group holding more than uses is kept as it is, without a glow.
                delete blackCopy;
                delete whiteCopy;
                AppendToContainer(node);
                node = following;
                continue;
            }
        }
        if (usesOnly) {
            for (LXmlNode* use = blackCopy->firstChild; use; use = use->next)
                use->SetAttributeFormat(L"xlink:href", L"#Symbol%u", k - 2);
            for (LXmlNode* use = whiteCopy->firstChild; use; use = use->next)
                use->SetAttributeFormat(L"xlink:href", L"#Symbol%u", k - 1);
        } else {
            Recolour(*blackCopy, true);
            Recolour(*whiteCopy, false);
        }

        LXmlNode* group = NewElement(L"g");
        LXmlNode* glowRect = NewElement(L"rect");
        LXmlNode* outside = NewElement(L"mask");
        LXmlNode* maskRect = NewElement(L"rect");
        LXmlNode* inside = NewElement(L"mask");
        LXmlNode* filter = NewElement(L"filter");
        LXmlNode* blur = NewElement(L"feGaussianBlur");
        if (!group || !glowRect || !outside || !maskRect || !inside || !filter || !blur) {
            delete group;
            delete glowRect;
            delete outside;
            delete maskRect;
            delete inside;
            delete filter;
            delete blur;
            delete blackCopy;
            delete whiteCopy;
            AppendToContainer(node);
            node = following;
            continue;
        }
        AppendToContainer(node);

        group->SetAttributeFormat(L"filter", L"url(#filter%d)", k + 2);
        group->SetAttributeFormat(L"mask", L"url(#Mask%d)", outer ? k : k + 1);
        glowRect->SetAttribute(L"x", L"0");
        glowRect->SetAttribute(L"y", L"0");
        glowRect->SetAttributeFormat(L"width", L"%d", m_width);
        glowRect->SetAttributeFormat(L"height", L"%d", m_height);
        SetSvgRgb(glowRect, L"fill", m_glowColour.colour);
        glowRect->SetAttribute(L"fill-opacity", L"1");
        glowRect->SetAttributeFormat(L"mask", L"url(#Mask%d)", outer ? k + 1 : k);
        group->AppendChild(glowRect);
        AppendToContainer(group);

        outside->SetAttributeFormat(L"id", L"Mask%d", k);
        outside->SetAttribute(L"qib:accessory", L"effectsMask");
        maskRect->SetAttribute(L"x", L"0");
        maskRect->SetAttribute(L"y", L"0");
        maskRect->SetAttributeFormat(L"width", L"%d", m_width);
        maskRect->SetAttributeFormat(L"height", L"%d", m_height);
        maskRect->SetAttribute(L"fill", L"rgb(255,255,255)");
        maskRect->SetAttribute(L"fill-opacity", L"1");
        outside->AppendChild(maskRect);
        outside->AppendChild(blackCopy);
        AppendToContainer(outside);

        inside->SetAttributeFormat(L"id", L"Mask%d", k + 1);
        inside->SetAttribute(L"qib:accessory", L"effectsMask");
        inside->AppendChild(whiteCopy);
        AppendToContainer(inside);

        filter->SetAttributeFormat(L"id", L"filter%d", k + 2);
        blur->SetAttribute(L"in", L"SourceGraphic");
        blur->SetAttributeFormat(L"stdDeviation", L"%f", m_glowSize);
        filter->AppendChild(blur);
        AppendToContainer(filter);
        k += 3;
        node = following;
    }
    m_idCounter = k;
    TakeChildTracedAndImages(nullptr, false);
    delete m_child;
    m_child = nullptr;
    if (status)
        *status = kDrawDone;
    return kDrawDone;
}
