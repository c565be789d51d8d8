#include "codecs/svg/SvgStyle.h"

#include <cstring>
#include <new>

namespace {

template <typename Node>
void FreeChain(Node*& head)
{
    while (Node* node = head) {
        head = node->next;
        delete node;
    }
}

} // namespace

SvgStyle::SvgStyle(SvgStyle* parentStyle) : parent(parentStyle)
{
    transform.SetIdentity();
    gradientTransform.SetIdentity();
    if (!parent)
        return;
    const SvgStyle& p = *parent;
    width = p.width;
    height = p.height;
    std::memcpy(viewBox, p.viewBox, sizeof(viewBox));
    hasViewBox = p.hasViewBox;
    mode = p.mode;
    gradientUnits = p.gradientUnits;
    id = p.id;
    reference = p.reference;
    localReference = p.localReference;
    urlId = p.urlId;
    fillServerId = p.fillServerId;
    strokeServerId = p.strokeServerId;
    clipActive = p.clipActive;
    textInClip = p.textInClip;
    clipRule = p.clipRule;
    fillOn = p.fillOn;
    fillByServer = p.fillByServer;
    strokeOn = p.strokeOn;
    strokeByServer = p.strokeByServer;
    fillColour = p.fillColour;
    fillRule = p.fillRule;
    strokeColour = p.strokeColour;
    strokeWidth = p.strokeWidth;
    transform = p.transform;
    x = p.x;
    y = p.y;
    rotate = p.rotate;
    lineJoin = p.lineJoin;
    miterLimit = p.miterLimit;
    lineCap = p.lineCap;
    dashStyle = p.dashStyle;
    std::memcpy(dashes, p.dashes, sizeof(dashes));
    dashCount = p.dashCount;
    cx = p.cx;
    cy = p.cy;
    r = p.r;
    fx = p.fx;
    fy = p.fy;
    rx = p.rx;
    ry = p.ry;
    x1 = p.x1;
    y1 = p.y1;
    x2 = p.x2;
    y2 = p.y2;
    inText = p.inText;
    afterTspan = p.afterTspan;
    inTextPath = p.inTextPath;
    textAnchor = p.textAnchor;
    std::memcpy(fontFamily, p.fontFamily, sizeof(fontFamily));
    fontWeight = p.fontWeight;
    fontSize = p.fontSize;
    underline = p.underline;
    italic = p.italic;
    lineThrough = p.lineThrough;
    textX = p.textX;
    textY = p.textY;
    textOffset = p.textOffset;
    textDx = p.textDx;
    textDy = p.textDy;
    if (p.inText) {
        // What the enclosing text has not used is lent to this element as its inherited values and
        // handed back when this style ends.
        parent->MoveOwnToInherited();
        SvgFloatNode** mine = InheritedLists();
        SvgFloatNode** theirs = parent->InheritedLists();
        for (int i = 0; i < 5; ++i) {
            mine[i] = theirs[i];
            theirs[i] = nullptr;
        }
    }
    stops = p.stops;
    serverKind = p.serverKind;
    spreadMethod = p.spreadMethod;
    gradientTransform = p.gradientTransform;
    alignment = p.alignment;
    defer = p.defer;
    meet = p.meet;
    embeddedPicture = p.embeddedPicture;
    pictureFormat = p.pictureFormat;
    mask = p.mask;
    std::memcpy(lastBox, p.lastBox, sizeof(lastBox));
}

void SvgStyle::MoveOwnToInherited()
{
    SvgFloatNode** own = OwnLists();
    SvgFloatNode** inherited = InheritedLists();
    for (int i = 0; i < 5; ++i) {
        if (!own[i])
            continue;
        SvgFloatNode* last = own[i];
        while (last->next)
            last = last->next;
        last->next = inherited[i];
        inherited[i] = own[i];
        own[i] = nullptr;
    }
}

LPaint* SvgStyle::Paint(int which)
{
    if (!paints[which])
        paints[which] = new (std::nothrow) LPaint;
    return paints[which];
}

SvgStyle::~SvgStyle()
{
    for (LPaint* paint : paints)
        delete paint;
    SvgFloatNode** mine = TextLists();
    if (parent) {
        parent->stops = stops;
        if (parent->inTextPath) {
            parent->textOffset = textOffset;
            parent->textDx = textDx;
            parent->textDy = textDy;
        }
        if (parent->inText) {
            // Text goes on where this element's text ended.
            parent->textX = textX;
            parent->textY = textY;
            MoveOwnToInherited();
            SvgFloatNode** theirs = parent->InheritedLists();
            SvgFloatNode** left = InheritedLists();
            for (int i = 0; i < 5; ++i) {
                FreeChain(theirs[i]);
                theirs[i] = left[i];
                left[i] = nullptr;
            }
        }
    } else {
        FreeChain(stops);
    }
    for (int i = 0; i < 10; ++i)
        FreeChain(mine[i]);
}
