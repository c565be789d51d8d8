// The drop-down hook: the menus under split and drop-down buttons and the completion of a ribbon tab
// shown for the first time. The menus themselves are built with the ribbon's menu code; until then the
// command says in the message bar that it is not there yet.
#include "shell/EditorWindow.h"

#include "shell/commands/CommandStubTable.h"

void EditorWindow::ShowDropDownMenu(int id)
{
    (void)id;
    ShowHint(kCommandNotBuiltText);
}

void EditorWindow::CompleteRibbonTab(int id)
{
    (void)id;
}
