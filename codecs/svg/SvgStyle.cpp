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
    if (p.inText) {
        // The lists are lent while in text and handed back when this style ends.
        SvgFloatNode** mine = TextLists();
        SvgFloatNode* const* theirs = &p.ownX;
        for (int i = 0; i < 10; ++i)
            mine[i] = theirs[i];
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
        parent->textX = textX;
        parent->textY = textY;
        parent->textOffset = textOffset;
        parent->stops = stops;
        if (parent->inText) {
            SvgFloatNode** theirs = parent->TextLists();
            for (int i = 0; i < 10; ++i)
                theirs[i] = mine[i];
            return;
        }
    } else {
        FreeChain(stops);
    }
    for (int i = 0; i < 10; ++i)
        FreeChain(mine[i]);
}
