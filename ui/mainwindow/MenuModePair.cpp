#include "ui/mainwindow/MenuModePair.h"

void SetMenuModePair(LModePairMenu& menu, bool flag)
{
    menu.StoreModeFlag(flag);
    menu.EnableItem(kModePairFirstCommand, flag);
    menu.EnableItem(kModePairSecondCommand, !flag);
}
