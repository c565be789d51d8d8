// The editor frame under seeded feature switches: a text for "SVar" in which every switch the command
// bar reads has a stored answer (all off, with the named ones on), so that a test's bar is the same on
// every run, and the frame made after seeding it.
#pragma once

#include <cwchar>
#include <initializer_list>
#include <string>

namespace shelltest {

// Four-letter switches and the stems of the paired ones ("QUORVEL<stem>on"/"...off").
inline const wchar_t* const kRibbonCodes[] = {L"Gkfa", L"Yy6k", L"Tzxb", L"Skyh", L"Pf4h", L"Le1k", L"AHdf", L"Ex0k",
                                              L"TT8g", L"Ec0k", L"JUJk", L"XSMc", L"LCgc", L"Axkh", L"Z1fk", L"Bnxb",
                                              L"Xdfk", L"M0wc", L"Bu0f", L"Ohmd", L"Pm1h", L"Pfdf", L"IUge", L"Quec",
                                              L"V1xl", L"OBEi", L"Rtei", L"HAgb", L"W4dh"};
inline const wchar_t* const kRibbonPairs[] = {L"Helptab",    L"Printintb",         L"pathfinder2", L"frame",
                                              L"Addknife",   L"Bannertabtemplate", L"Mirrortool2", L"Presetbrushes2",
                                              L"Sysrecents", L"Mixrecents",        L"Softtbs"};

inline bool Named(const wchar_t* name, std::initializer_list<const wchar_t*> on)
{
    for (const wchar_t* item : on)
        if (wcscmp(item, name) == 0)
            return true;
    return false;
}

// "SVar" with the named codes and pair stems on and every other switch of the lists off.
inline std::wstring RibbonSwitches(std::initializer_list<const wchar_t*> on)
{
    std::wstring text;
    for (const wchar_t* code : kRibbonCodes) {
        std::wstring token = code;
        if (!Named(code, on))
            token[3] = static_cast<wchar_t>(token[3] + 12);
        text += token;
    }
    for (const wchar_t* stem : kRibbonPairs)
        text += std::wstring(L"QUORVEL") + stem + (Named(stem, on) ? L"on" : L"off");
    return text;
}

// Every switch of the lists on.
inline std::wstring AllRibbonSwitchesOn()
{
    std::wstring text;
    for (const wchar_t* code : kRibbonCodes)
        text += code;
    for (const wchar_t* stem : kRibbonPairs)
        text += std::wstring(L"QUORVEL") + stem + L"on";
    return text;
}

} // namespace shelltest

#include "shell/tests/ShellFrameFixture.h"

namespace shelltest {

// The editor frame made after "SVar" was seeded with the switches given (Build), shown at 1400 x 800.
template <typename Editor>
class SeededFrameTest : public SettingsTestRoot {
protected:
    void Build(const std::wstring& switches)
    {
        window = CreateSeededFrame(editor, switches.c_str());
        ASSERT_NE(window, nullptr);
        ShowFrameAt(window, 1400, 800);
    }
    void TearDown() override
    {
        CloseFrame(window);
        SettingsTestRoot::TearDown();
    }

    Editor editor;
    HWND window = nullptr;
};

} // namespace shelltest
