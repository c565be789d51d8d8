#pragma once
// DrawGroupScope: one group of a drawing target held for a scope, as a save is held until its
// restore. The scope closes its group on the target the group was opened on, at End or when the
// scope ends, so every Begin meets its End, also on the early returns of a failed drawing.
// Nested groups close in reverse order of the scopes' declarations: declare the scope of an outer
// group before that of an inner one.
#include "document/drawing/DrawTarget.h"

#include <cstdint>

class DrawGroupScope {
public:
    // Holds no group.
    DrawGroupScope() = default;
    // Ends the group still held.
    ~DrawGroupScope() { End(); }
    DrawGroupScope(const DrawGroupScope&) = delete;
    DrawGroupScope& operator=(const DrawGroupScope&) = delete;

    // The groups whose content is drawn into a target the opener answers. Each first ends a group the
    // scope still holds, then opens its group on target and answers the target for the content; null,
    // with no group held, when target is null or opened no group (a blend layer the target does not
    // support, a group it could not make).
    DrawTarget* BeginOpacity(DrawTarget* target, uint8_t opacity);
    DrawTarget* BeginRotate(DrawTarget* target, float angleDegrees, float centreX, float centreY);
    DrawTarget* BeginScale(DrawTarget* target, float scaleX, float scaleY);
    DrawTarget* BeginTranslate(DrawTarget* target, float dx, float dy);
    DrawTarget* BeginInnerGlow(DrawTarget* target, GlowStyle glow);
    DrawTarget* BeginOuterGlow(DrawTarget* target, GlowStyle glow);
    // task goes to the target's EndBlendLayer when the layer ends.
    DrawTarget* BeginBlendLayer(DrawTarget* target, int blendMode, LImage* backdrop, LRectF bounds, LTaskContext* task);

    // The groups whose content goes on being drawn into target itself; held unless target is null.
    void BeginEraseClip(DrawTarget* target, EraseStroke* list);
    void BeginErasable(DrawTarget* target);

    // Ends the group now. A glow's closer composes the glow: it is given status and task (either may
    // be null) and its status is returned. Every other group, and a scope holding none, returns 0
    // with status set to 0.
    int End(int* status = nullptr, LTaskContext* task = nullptr);

    bool IsOpen() const { return m_kind != Kind::None; }

private:
    enum class Kind : uint8_t {
        None,
        Opacity,
        Rotate,
        Scale,
        Translate,
        InnerGlow,
        OuterGlow,
        BlendLayer,
        EraseClip,
        Erasable,
    };

    // Holds the group when content is not null; answers content.
    DrawTarget* Hold(Kind kind, DrawTarget* target, DrawTarget* content);

    Kind m_kind = Kind::None;
    DrawTarget* m_target = nullptr;     // the target the group was opened on; not owned
    EraseStroke* m_eraseList = nullptr; // the list an erase clip ends with
    LTaskContext* m_task = nullptr;     // the task a blend layer ends with
};
