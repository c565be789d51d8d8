#include "panels/colours/ColourPickerInstall.h"

#include "panels/ColourSwatch.h"
#include "panels/colours/ColourEditPanel.h"
#include "panels/patterns/BuiltInPatterns.h"

namespace {

bool RunAndRead(ColourEditPanel& dialog, LWindow* owner, LColor& colour)
{
    if (!RunColourDialog(dialog, owner))
        return false;
    colour = dialog.NewColour();
    return true;
}

} // namespace

bool RunColourPicker(LWindow* owner, LColor& colour, bool withOpacity)
{
    if (withOpacity) {
        ColourEditPanel dialog(colour.colour, colour.alpha);
        return RunAndRead(dialog, owner, colour);
    }
    ColourEditPanel dialog(colour.colour);
    return RunAndRead(dialog, owner, colour);
}

void InstallColourPicker()
{
    SetColourPickerHook(RunColourPicker);
    InstallBuiltInPatternLoader();
}
