// Small widgets for the widget tests: a leaf that records what it receives and answers the focus
// questions as told, and a container that lays out by counting.
#pragma once

#include "ui/widgets/WidgetRequests.h"

#include <string>
#include <vector>

namespace widgettest {

class RecordingWidget : public LWidget {
public:
    using LWidget::LWidget;

    std::vector<std::string> events;
    bool canFocus = false;
    bool arrowStop = false;
    bool focusCue = false;
    bool hasTooltip = false;
    const wchar_t* tooltip = L"";
    int focusGained = 0;
    int focusLost = 0;
    int focusByKeyboard = 0;
    int draws = 0;
    // Run inside the next left-button-down.
    void (*onClick)(RecordingWidget*) = nullptr;

    void Draw(LGraphics&) override { ++draws; }

    int HandleRequest(WidgetRequest request) override
    {
        auto answer = [&](bool value) {
            if (!CheckRequestKind(request, kValueBool, false) || !request.data)
                return kWidgetNotHandled;
            *reinterpret_cast<uint8_t*>(request.data) = value ? 1 : 0;
            return kWidgetHandled;
        };
        switch (request.code) {
        case kReqCanFocus:
            return answer(canFocus);
        case kReqArrowStop:
            return answer(arrowStop);
        case kReqShowsFocusCue:
            return answer(focusCue);
        case kReqHasTooltip:
            return answer(hasTooltip);
        case kReqTooltipText:
            CopyWidgetText(reinterpret_cast<wchar_t*>(request.data), tooltip);
            return kWidgetHandled;
        case kReqFocusGained:
            ++focusGained;
            return kWidgetHandled;
        case kReqFocusLost:
            ++focusLost;
            return kWidgetHandled;
        case kReqFocusByKeyboard:
            ++focusByKeyboard;
            return kWidgetHandled;
        default:
            return LWidget::HandleRequest(request);
        }
    }

    int HandleEvent(WidgetEvent event) override
    {
        int32_t x = 0;
        int32_t y = 0;
        std::string text = std::to_string(event.code);
        if (ReadEventPoint(event, x, y))
            text += " " + std::to_string(x) + "," + std::to_string(y);
        else if (EventForm(event.code) == kFormKey)
            text += " " + std::to_string(event.data);
        events.push_back(text);
        if (event.code == kEvLeftDown && onClick)
            onClick(this);
        return kWidgetHandled;
    }

    // Counts of one event code.
    int Count(uint32_t code) const
    {
        int n = 0;
        for (const std::string& e : events)
            if (e.rfind(std::to_string(code), 0) == 0)
                ++n;
        return n;
    }
};

// A container that records invalidations reaching it from children and counts its layouts. As an
// unattached top it converts character widths at 6 pixels and heights at 13.
class RecordingContainer : public LContainerWidget {
public:
    using LContainerWidget::LContainerWidget;

    std::vector<LRectF> invalidated;
    std::vector<std::pair<int32_t, int32_t>> notifications;
    int layouts = 0;

    void Layout() override { ++layouts; }
    float CharWidthsToPixels(float n) override
    {
        return IsUnattached() ? n * 6 : LContainerWidget::CharWidthsToPixels(n);
    }
    float CharHeightsToPixels(float n) override
    {
        return IsUnattached() ? n * 13 : LContainerWidget::CharHeightsToPixels(n);
    }
    void InvalidateChildRect(const LRectF& rect) override
    {
        invalidated.push_back(rect);
        LContainerWidget::InvalidateChildRect(rect);
    }
    void ChildNotify(int32_t childId, int32_t code) override
    {
        notifications.emplace_back(childId, code);
        LContainerWidget::ChildNotify(childId, code);
    }
    // An unattached top keeps the focus itself.
    void SetFocus(WidgetHandle handle, bool set) override
    {
        if (!IsUnattached()) {
            LContainerWidget::SetFocus(handle, set);
            return;
        }
        SendRequest(FindWidget(m_focusHandle), kReqFocusLost);
        m_focusHandle = set ? handle : 0;
        SendRequest(FindWidget(m_focusHandle), kReqFocusGained);
    }
};

inline RecordingWidget* AddLeaf(LContainerWidget* parent, int32_t id, LRectF rect)
{
    auto* widget = CreateChildWidget<RecordingWidget>(parent, id);
    WriteRect(widget, rect);
    return widget;
}

} // namespace widgettest
