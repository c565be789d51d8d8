#include "document/drawing/DrawGroupScope.h"

DrawTarget* DrawGroupScope::Hold(Kind kind, DrawTarget* target, DrawTarget* content)
{
    if (content) {
        m_kind = kind;
        m_target = target;
    }
    return content;
}

DrawTarget* DrawGroupScope::BeginOpacity(DrawTarget* target, uint8_t opacity)
{
    End();
    return target ? Hold(Kind::Opacity, target, target->BeginOpacityGroup(opacity)) : nullptr;
}

DrawTarget* DrawGroupScope::BeginRotate(DrawTarget* target, float angleDegrees, float centreX, float centreY)
{
    End();
    return target ? Hold(Kind::Rotate, target, target->BeginRotateGroup(angleDegrees, centreX, centreY)) : nullptr;
}

DrawTarget* DrawGroupScope::BeginScale(DrawTarget* target, float scaleX, float scaleY)
{
    End();
    return target ? Hold(Kind::Scale, target, target->BeginScaleGroup(scaleX, scaleY)) : nullptr;
}

DrawTarget* DrawGroupScope::BeginTranslate(DrawTarget* target, float dx, float dy)
{
    End();
    return target ? Hold(Kind::Translate, target, target->BeginTranslateGroup(dx, dy)) : nullptr;
}

DrawTarget* DrawGroupScope::BeginInnerGlow(DrawTarget* target, GlowStyle glow)
{
    End();
    return target ? Hold(Kind::InnerGlow, target, target->BeginInnerGlow(glow)) : nullptr;
}

DrawTarget* DrawGroupScope::BeginOuterGlow(DrawTarget* target, GlowStyle glow)
{
    End();
    return target ? Hold(Kind::OuterGlow, target, target->BeginOuterGlow(glow)) : nullptr;
}

DrawTarget* DrawGroupScope::BeginBlendLayer(DrawTarget* target, int blendMode, LImage* backdrop, LRectF bounds,
                                            LTaskContext* task)
{
    End();
    if (!target)
        return nullptr;
    m_task = task;
    return Hold(Kind::BlendLayer, target, target->BeginBlendLayer(blendMode, backdrop, bounds));
}

void DrawGroupScope::BeginEraseClip(DrawTarget* target, EraseStroke* list)
{
    End();
    if (!target)
        return;
    target->BeginEraseClip(list);
    m_eraseList = list;
    Hold(Kind::EraseClip, target, target);
}

void DrawGroupScope::BeginErasable(DrawTarget* target)
{
    End();
    if (!target)
        return;
    target->BeginErasableGroup();
    Hold(Kind::Erasable, target, target);
}

int DrawGroupScope::End(int* status, LTaskContext* task)
{
    int local = kDrawDone;
    int* result = status ? status : &local;
    *result = kDrawDone;
    const Kind kind = m_kind;
    DrawTarget* target = m_target;
    m_kind = Kind::None;
    m_target = nullptr;
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Opacity:
        target->EndOpacityGroup();
        break;
    case Kind::Rotate:
        target->EndRotateGroup();
        break;
    case Kind::Scale:
        target->EndScaleGroup();
        break;
    case Kind::Translate:
        target->EndTranslateGroup();
        break;
    case Kind::InnerGlow:
        return target->EndInnerGlow(result, task);
    case Kind::OuterGlow:
        return target->EndOuterGlow(result, task);
    case Kind::BlendLayer:
        target->EndBlendLayer(m_task);
        break;
    case Kind::EraseClip:
        target->EndEraseClip(m_eraseList);
        break;
    case Kind::Erasable:
        target->EndErasableGroup();
        break;
    }
    return *result;
}
