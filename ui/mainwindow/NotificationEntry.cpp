// Resetting, checking and filling the notification records.
#include "ui/mainwindow/NotificationEntry.h"

#include "foundation/text/LStringMap.h"
#include "foundation/text/TextHelpers.h"

#include <climits>
#include <cwchar>

namespace {

constexpr int32_t kNoLimit = INT32_MAX;

int32_t ReadNumber(const wchar_t* text)
{
    const int64_t value = TextToInt64W(text ? text : L"");
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t ReadAction(const wchar_t* text)
{
    static const wchar_t* const kActions[] = {L"", L"webpage", L"install", L"later"};
    for (int32_t i = 0; i < 4; ++i)
        if (wcscmp(text, kActions[i]) == 0)
            return i;
    return -1;
}

int32_t ReadOs(const wchar_t* text)
{
    if (!*text)
        return 0;
    if (wcscmp(text, L"mac") == 0)
        return 1;
    if (wcscmp(text, L"win") == 0)
        return 2;
    return -1;
}

} // namespace

void NotificationButton::Clear()
{
    action = 0;
    label[0] = comp[0] = key[0] = 0;
    flag = 0;
    data.Assign(static_cast<const wchar_t*>(nullptr));
}

void NotificationButton::Reset()
{
    action = 0;
    label[0] = comp[0] = key[0] = 0;
    flag = 0;
    if (data.characters)
        data.characters[0] = 0;
    data.length = 0;
}

bool NotificationButton::ReadFlag(const LStringMap& map) const
{
    wchar_t value[260];
    CopyToBufferW(value, map.GetText(L"ferro", L""), 260);
    return value[0] == L'1';
}

void NotificationEntry::Init()
{
    next = nullptr;
    id[0] = datemin[0] = datemax[0] = body[0] = 0;
    buttons[0].Clear();
    buttons[1].Clear();
    Reset();
}

void NotificationEntry::Reset()
{
    osmax = appmax = svnmax = regdaysmax = kNoLimit;
    id[0] = datemin[0] = datemax[0] = body[0] = 0;
    os = osmin = appmin = svnmin = regdaysmin = 0;
    buttons[0].Reset();
    buttons[1].Reset();
}

bool NotificationEntry::IsValid() const
{
    return id[0] != 0 && os >= 0 && os <= 2 && osmax >= osmin && appmax >= appmin && svnmax >= svnmin &&
           regdaysmax >= regdaysmin && body[0] != 0 && (buttons[0].action != 0 || buttons[1].action == 0);
}

bool NotificationEntry::SetKey(const wchar_t* name, const wchar_t* value)
{
    if (!name)
        return false;
    if (!value)
        value = L"";
    struct TextField {
        const wchar_t* name;
        wchar_t* field;
    };
    const TextField texts[] = {{L"id", id},
                               {L"datemin", datemin},
                               {L"datemax", datemax},
                               {L"body", body},
                               {L"btn1label", buttons[0].label},
                               {L"btn2label", buttons[1].label}};
    for (const TextField& text : texts) {
        if (wcscmp(name, text.name) == 0) {
            CopyToBufferW(text.field, value, 260);
            return true;
        }
    }
    struct NumberField {
        const wchar_t* name;
        int32_t* field;
    };
    const NumberField numbers[] = {{L"osmin", &osmin},           {L"osmax", &osmax},          {L"appmin", &appmin},
                                   {L"appmax", &appmax},         {L"svnmin", &svnmin},        {L"svnmax", &svnmax},
                                   {L"regdaysmin", &regdaysmin}, {L"regdaysmax", &regdaysmax}};
    for (const NumberField& number : numbers) {
        if (wcscmp(name, number.name) == 0) {
            *number.field = ReadNumber(value);
            return true;
        }
    }
    if (wcscmp(name, L"os") == 0) {
        os = ReadOs(value);
        return true;
    }
    for (int b = 0; b < 2; ++b) {
        const wchar_t* act = b == 0 ? L"btn1act" : L"btn2act";
        const wchar_t* data = b == 0 ? L"btn1data" : L"btn2data";
        if (wcscmp(name, act) == 0) {
            buttons[b].action = ReadAction(value);
            return true;
        }
        if (wcscmp(name, data) == 0)
            return buttons[b].data.Assign(value);
    }
    return false;
}
