// The product's feature flags. The flag store draws each flag once per installation and remembers it
// ("SVar" of "Software"); the answers here are in addition kept for the run: the first call asks the
// store, every later one gives the kept answer, so a change of the stored text during the run is not
// seen. IsFeatureFloatingtoolsnewOn and IsFeatureNewstartscreenOn keep nothing and ask every time.
// The flag cache has no lock: two first calls at once both ask the store, which gives the same answer.
// Each line names the components whose behaviour the flag selects.
#pragma once

#include "foundation/settings/BlendModeFeature.h" // IsFeatureFuwdOn, the blend modes' flag

bool IsFeatureFloatingtoolsnewOn(); // tool registry, ruler corner window, option-panel pieces of the editor
bool IsFeatureNewstartscreenOn();   // editor window creation, start screen and its header
bool IsFeatureOhmdOn();             // command-state refresh, preset side panels, ribbon tab definitions
bool IsFeatureXSMcOn();             // preset side panels, ribbon tab definitions
bool IsFeatureQuecOn();             // preset side panels, ribbon tab definitions
bool IsFeatureTextspacingOn();      // text element layout and its chunk records, text option panels, text edit tool
bool IsFeatureWh4kOn();             // layers panel element list and its context menu
bool IsFeaturePresetbrushes2On(); // command-state refresh, preset side panels, element creation, ribbon ("Custom Brush")
bool IsFeatureAddknifeOn();       // command-state refresh, preset side panels, ribbon ("Knife")
bool IsFeatureSysrecentsOn();     // the editor's recent-file handling
bool IsFeatureBnxbOn();           // command-state refresh, tool selection, ribbon ("Hand"), blend command
bool IsFeaturePathfinder2On();    // ribbon ("Path Combination")
bool IsFeatureFrameOn();          // command-state refresh, ribbon ("Add Frame")
bool IsFeatureLCgcOn();           // command-state refresh, ribbon (grouping entries)
bool IsFeatureMirrortool2On();    // command-state refresh, ribbon ("Mirror")
bool IsFeatureE0xbOn();           // curved-text element, curved-text option panel, curved-text edit tool, tool base
bool IsFeatureUGrkOn();           // canvas mouse handling
bool IsFeatureVbwcOn();           // layers panel element list and its context menu
bool IsFeatureQVLlOn();           // crop option panel, canvas drawing
bool IsFeatureSkyhOn(); // editor window creation, command handling, text and curved-text ribbon entries and menus
bool IsFeatureMpifOn(); // every option panel (header and defaults), element creation, layer list
bool IsFeatureRteiOn(); // command handling, element creation from a drag, shrink and contract selection
bool IsFeatureWB7lOn(); // creation of every shape kind (rectangle, ellipse, polygon, triangle, star, bubble)
bool IsFeatureBu0fOn(); // command-state refresh, command handling, edit commands, ribbon ("Pixel Brush")
bool IsFeatureLMujOn(); // Options sheet (touch-pad device choice), canvas guides
bool IsFeatureZEleOn(); // toolbar drop-down menus, centre guide panel
bool IsFeatureGs4dOn(); // defaults of the text and curved-text property records
bool IsFeatureTzxbOn(); // editor window creation, command handling ("Add Image", clip art)
bool IsFeatureYy6kOn(); // editor window creation, command handling ("Save", "Save As")
bool IsFeatureTT8gOn(); // command-state refresh, ribbon ("Flip")
bool IsFeatureGkfaOn(); // editor window creation, command handling (cut, copy, paste, undo entries)
bool IsFeatureHAgbOn(); // naming of new projects and one other editor routine
bool IsFeatureAj0hOn(); // the pen option lists (pen types, joins, dash styles)
bool IsFeatureEx0kOn(); // command-state refresh, ribbon (resize entries)
bool IsFeatureIetcOn(); // Save As dialog and Options sheet (choice of the default Save As format)
bool IsFeatureQ9ikOn(); // canvas drawing
bool IsFeatureAHdfOn(); // editor window creation, command-state refresh, preset side panels
bool IsFeatureEc0kOn(); // command-state refresh, ribbon ("Effects")
bool IsFeatureHpcfOn(); // canvas, text edit tool (font colour tip)
bool IsFeatureXunfOn(); // custom brush option panel, option side panel ("Add New Brush")
bool IsFeatureDxsiOn(); // start screen and its header
bool IsFeatureFdtjOn(); // canvas mouse handling and one other editor routine
bool IsFeatureYx5cOn(); // canvas mouse handling, tool registry, element creation, text edit tool
bool IsFeatureW4dhOn(); // expand, shrink and contract selection prompts
bool IsFeaturePf4hOn(); // editor window creation, curved text on a path, text ribbon entries and menus
bool IsFeatureF58gOn(); // layers panel background row
bool IsFeatureCoilOn(); // tool selection, toolbar drop-down menus
bool IsFeatureD38dOn(); // one editor routine of text editing
bool IsFeatureZ1fkOn(); // command-state refresh, preset side panels, ribbon (selection entries)
bool IsFeaturePfdfOn(); // command-state refresh, preset side panels, ribbon (rectangle tools)
bool IsFeatureLvcaOn(); // inserting an image as a new layer
bool IsFeatureA2fjOn(); // pasting elements
bool IsFeatureU4ugOn(); // pasting elements and effects
bool IsFeatureMExjOn(); // automatic tracing of an image
bool IsFeatureDKZcOn(); // image option panel (vectorization detail), sketch and vectorize commands
bool IsFeatureNewdefsmoothOn(); // default smoothing of freehand strokes and of the brush compositor

// Tests forget every kept answer.
void ResetFeatureAnswersForTesting();
