// A menu with a pair of mutually exclusive mode commands (9301 and 9302): the one that switches to
// the other mode is enabled, the current one greyed.
#pragma once

#include "ui/window/LMenu.h"

constexpr int kModePairFirstCommand = 9301;
constexpr int kModePairSecondCommand = 9302;

class LModePairMenu : public LMenu {
public:
    bool ModeFlag() const { return m_modeFlag; }
    void StoreModeFlag(bool flag) { m_modeFlag = flag; }

private:
    bool m_modeFlag = false;
};

// Stores the flag; 9301 enabled when set and greyed when not, 9302 the reverse.
void SetMenuModePair(LModePairMenu& menu, bool flag);
