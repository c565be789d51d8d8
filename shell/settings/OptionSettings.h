// Shared user preferences, each read through one accessor so that every component uses the same
// section, value name and default. Values are read anew on every call; a missing value, or an empty
// text, gives the default. Booleans are true unless the stored text begins with "0".
#pragma once

// "Options" ("UnitDefault" is read by ReadDefaultUnit, foundation/settings/MeasureUnits.h)
int ReadDefaultSaveAsFormat();   // "DefaultSaveAsFormatId", 0 (index 0 to 8 of the Save As formats)
bool IsRulerDisplayOn();         // "RulerDisplay", true
bool IsGridLinesOn();            // "GridLines", false
double ReadGridLineIncrement();  // "GridLineIncrement" in hundredths of the default unit, 0.50
bool IsOtherElementSnappingOn(); // "OtherElementSnapping", true
bool IsMoveResizeSnappingOn();   // "MoveResizeSnapping", true
bool IsRotationSnappingOn();     // "RotationSnapping", true
double ReadMoveSnappingByUnit(); // "MoveSnappingByUnit" in hundredths, 0.50
double ReadGridSnappingByUnit(); // "GridSnappingByUnit" in hundredths, 0.25

// "Settings"
// Adds one to the stored "KnifeToolTip" count (called each time the knife tool's tip is shown);
// gives the count before this call.
int CountKnifeToolTip();
bool IsInfoPanelEnabled(); // "EnableInfoPanel", false
// The "Encoded By" metadata text ("MetadataEncoded", at most 259 characters); when the stored text is
// empty, the product's credit line. Answers out.
const wchar_t* ReadMetadataEncoded(wchar_t (&out)[260]);
extern const wchar_t kDefaultMetadataEncoded[];

// "Tablet"
// "UseTouchPads": touch pads give pressure input. Without a stored value the answer is worked out once
// per run: whether the machine has a pen tablet when the feature "KEXa" is on, otherwise false.
bool IsUseTouchPadsOn();
bool IsUseAllTouchPadsOn(); // "UseAllTouchPads", true

// Values stored as hundredths of a unit: the whole number of hundredths in value (cut toward zero, a
// value a rounding error below a whole hundredth counting as that hundredth).
int ToHundredths(double value);
// Tests forget the worked-out "UseTouchPads" default.
void ResetTouchPadDefaultForTesting();
