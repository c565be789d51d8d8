// The command ids of the program, one name each, named after the menu entry or button that sends them.
// Sections follow the main menu, then the command bar's own buttons and drop-downs, the element menus,
// the start screen, the Help menu and the frame. Ids that only a lower layer's widget sends keep their
// names there: the select command (kCmdSelectTool, tools/ToolCommands.h), the canvas area's tab and
// ruler commands (editor/canvasarea/CanvasAreaWindow.h) and the gallery click (GalleryListView.h).
#pragma once

#include "tools/ToolCommands.h"

// File
constexpr int kCmdNewProject = 2005;              // "New Project"
constexpr int kCmdAdvancedProject = 2104;         // "Advanced Project..." ("Custom Project" in the New menu)
constexpr int kCmdNewProjectFromClipboard = 2108; // "New Project from Clipboard"
constexpr int kCmdOpen = 2001;                    // "Open..."
constexpr int kCmdSave = 2002;                    // "Save"
constexpr int kCmdSaveAs = 2003;                  // "Save As..."
constexpr int kCmdOpenTemplateWizard = 2021;      // "Open Template Wizard..."
constexpr int kCmdSaveProjectAsTemplate = 2139;   // "Save Project as Template"
constexpr int kCmdNewBanner = 2167;               // "New Banner Ad" ("Banner Ad" in the New menu)
constexpr int kCmdInsertImage = 2006;             // "Insert Image..." (the bar's "Add Image")
constexpr int kCmdInsertClipart = 2020;           // "Insert Clipart Image..." (the bar's "Clipart")
constexpr int kCmdPrint = 2004;                   // "Print..."
constexpr int kCmdUploadToFlickr = 2120;          // "Share Project" > "Upload to Flickr..."
constexpr int kCmdSendByEmail = 2017;             // "Send by Email..."
constexpr int kCmdSaveToDropbox = 2122;           // "Save to Dropbox..."
constexpr int kCmdSaveToGoogleDrive = 2123;       // "Save to Google Drive..."
constexpr int kCmdClose = 2119;                   // Ctrl+W and the document tab's close button
// "Launch" and "Suite": the maker's other programs.
constexpr int kCmdLaunchLumora = 2022;
constexpr int kCmdLaunchTessella = 2023;
constexpr int kCmdLaunchCadenza = 2024;
constexpr int kCmdLaunchParcelio = 2025;
constexpr int kCmdLaunchVelmora = 2026;
constexpr int kCmdLaunchLedgerly = 2027;
constexpr int kCmdLaunchDiorama = 2028;
constexpr int kCmdLaunchKilnburn = 2029;
constexpr int kCmdLaunchLectern = 2030;
constexpr int kCmdLaunchWeblume = 2110;
constexpr int kCmdLaunchGlyphary = 2190;
constexpr int kCmdLaunchInkwell = 2191;

// Edit
constexpr int kCmdCut = 2031;                   // "Cut"
constexpr int kCmdCopy = 2032;                  // "Copy"
constexpr int kCmdCopyEffects = 2033;           // "Copy Effects"
constexpr int kCmdPaste = 2034;                 // "Paste"
constexpr int kCmdPasteEffects = 2035;          // "Paste Effects"
constexpr int kCmdCrop = 2053;                  // "Crop"
constexpr int kCmdAddWatermark = 2148;          // "Background" > "Add Watermark" (the bar's "Watermark")
constexpr int kCmdChangeColor = 2193;           // "Background" > "Change Color"
constexpr int kCmdTransparentBackground = 2194; // "Background" > "Transparent Background"
constexpr int kCmdBlackBackground = 2195;       // "Background" > "Black Background"
constexpr int kCmdWhiteBackground = 2196;       // "Background" > "White Background"
constexpr int kCmdChangePathType = 2089;        // "Change Path Type" (the bar's "Path Type")
constexpr int kCmdElementToPath = 2088;         // "Element to Path"
constexpr int kCmdUndo = 2036;                  // "Undo"
constexpr int kCmdRedo = 2037;                  // "Redo"
constexpr int kCmdDelete = 2038;                // "Delete"
constexpr int kCmdResizeImage = 2039;           // "Resize Image..."
constexpr int kCmdResizeCanvas = 2040;          // "Resize Canvas..."

// View
constexpr int kCmdEnableRulers = 2075;                  // "Enable Rulers"
constexpr int kCmdDisplayGridLines = 2118;              // "Display Grid Lines"
constexpr int kCmdEnableSnappingToGridLines = 2169;     // "Enable Snapping To Grid Lines"
constexpr int kCmdEnableSnappingToOtherElements = 2168; // "Enable Snapping To Other Elements"
constexpr int kCmdEnableRotationSnapping = 2170;        // "Enable Rotation Snapping"
constexpr int kCmdZoomFit = 2008;                       // "Zoom Fit"
constexpr int kCmdZoomActualSize = 2016;                // "Zoom Actual Size"
constexpr int kCmdZoom10 = 2009;                        // "Zoom 10%"
constexpr int kCmdZoom25 = 2010;                        // "Zoom 25%"
constexpr int kCmdZoom50 = 2011;                        // "Zoom 50%"
constexpr int kCmdZoom75 = 2012;                        // "Zoom 75%"
constexpr int kCmdZoom100 = 2013;                       // "Zoom 100%"
constexpr int kCmdZoom200 = 2014;                       // "Zoom 200%"
constexpr int kCmdZoom400 = 2015;                       // "Zoom 400%"
constexpr int kCmdZoom800 = 2145;                       // the zoom control's 800 %
constexpr int kCmdZoom1600 = 2146;                      // the zoom control's 1600 %
constexpr int kCmdZoom3200 = 2147;                      // the zoom control's 3200 %
constexpr int kCmdZoomIn = 2018;                        // "Zoom In"
constexpr int kCmdZoomOut = 2019;                       // "Zoom Out"
constexpr int kCmdViewFullscreen = 2138;                // "View Fullscreen"

// Select ("Select" itself is kCmdSelectTool)
constexpr int kCmdSelectAll = 2076;           // "Select All"
constexpr int kCmdSelectNone = 2079;          // "Select None" ("Deselect" in the element menu)
constexpr int kCmdRectangular = 2058;         // "Area Selection Tools" > "Rectangular"
constexpr int kCmdElliptical = 2059;          // "Area Selection Tools" > "Elliptical"
constexpr int kCmdLasso = 2060;               // "Area Selection Tools" > "Lasso"
constexpr int kCmdSelectionBrush = 2286;      // "Area Selection Tools" > "Selection Brush" (the bar's "Paintbrush")
constexpr int kCmdMagicWand = 2061;           // "Area Selection Tools" > "Magic Wand"
constexpr int kCmdSelectInverse = 2135;       // "Select Inverse"
constexpr int kCmdContractSelection = 2077;   // "Contract Selection..."
constexpr int kCmdExpandSelection = 2078;     // "Expand Selection..."
constexpr int kCmdAlignByTopEdge = 2081;      // "Align Horizontally" > "Align by top edge"
constexpr int kCmdAlignByMiddle = 2082;       // "Align Horizontally" > "Align by center"
constexpr int kCmdAlignByBottomEdge = 2083;   // "Align Horizontally" > "Align by bottom edge"
constexpr int kCmdAlignByLeftEdge = 2085;     // "Align Vertically" > "Align by left edge"
constexpr int kCmdAlignByCenter = 2086;       // "Align Vertically" > "Align by center"
constexpr int kCmdAlignByRightEdge = 2087;    // "Align Vertically" > "Align by right edge"
constexpr int kCmdPathTypePen = 2090;         // "Change Path Type" > "Pen"
constexpr int kCmdPathTypePencil = 2091;      // "Change Path Type" > "Pencil"
constexpr int kCmdPathTypeMarker = 2092;      // "Change Path Type" > "Marker"
constexpr int kCmdPathTypeCrayon = 2093;      // "Change Path Type" > "Crayon"
constexpr int kCmdPathTypeBrush = 2094;       // "Change Path Type" > "Brush"
constexpr int kCmdPathTypeSpray = 2095;       // "Change Path Type" > "Spray"
constexpr int kCmdPathTypeCustomBrush = 2266; // "Change Path Type" > "Custom Brush"

// Tools
constexpr int kCmdPencil = 2067;             // "Draw" > "Pencil"
constexpr int kCmdBrush = 2068;              // "Draw" > "Brush"
constexpr int kCmdMarker = 2070;             // "Draw" > "Marker"
constexpr int kCmdPenTool = 2071;            // "Draw" > "Pen"
constexpr int kCmdSprayPaint = 2069;         // "Draw" > "Spray Paint"
constexpr int kCmdCrayon = 2072;             // "Draw" > "Crayon"
constexpr int kCmdPixelBrush = 2161;         // "Draw" > "Pixel Brush"
constexpr int kCmdRectangle = 2289;          // "Shapes" > "Rectangle"
constexpr int kCmdRoundedRectangle = 2287;   // "Shapes" > "Rounded Rectangle"
constexpr int kCmdEllipse = 2063;            // "Shapes" > "Ellipse"
constexpr int kCmdCircle = 2111;             // "Shapes" > "Circle"
constexpr int kCmdPolygon = 2064;            // "Shapes" > "Polygon"
constexpr int kCmdTriangle = 2065;           // "Shapes" > "Triangle"
constexpr int kCmdStar = 2112;               // "Shapes" > "Star"
constexpr int kCmdBubble = 2113;             // "Shapes" > "Bubble"
constexpr int kCmdLine = 2054;               // "Line"
constexpr int kCmdPolyLine = 2066;           // "Poly Line"
constexpr int kCmdBezierCurve = 2073;        // "Bezier Curve"
constexpr int kCmdEraser = 2052;             // "Eraser"
constexpr int kCmdText = 2056;               // "Text"
constexpr int kCmdCreatePath = 2264;         // "Curved Text" > "Create Path" (a drop-down on the bar)
constexpr int kCmdCurvedTextArc = 2197;      // "Curved Text" > "Arc"
constexpr int kCmdCurvedTextCircle = 2198;   // "Curved Text" > "Circle"
constexpr int kCmdCurvedTextTriangle = 2199; // "Curved Text" > "Triangle"
constexpr int kCmdCurvedTextSquare = 2200;   // "Curved Text" > "Square"
constexpr int kCmdNewLayer = 2201;           // "Layer" > "New Layer"
constexpr int kCmdDeleteLayer = 2202;        // "Layer" > "Delete Layer"
constexpr int kCmdDuplicateLayer = 2203;     // "Layer" > "Duplicate Layer"
constexpr int kCmdMergeLayerDown = 2204;     // "Layer" > "Merge Layer Down"
constexpr int kCmdLockLayer = 2205;          // "Layer" > "Lock Layer"
constexpr int kCmdLayerVisibility = 2206;    // "Layer" > "Layer Visibility"
constexpr int kCmdOptions = 2000;            // "Options..."
constexpr int kCmdDisplayInfoPanel = 2178;   // "Display Info Panel"
constexpr int kCmdFill = 2043;               // the fill tool (key F; the colour panel's fill button)
constexpr int kCmdEyedropper = 2051;         // the colour picker (key Y; the colour panel's picker button)

// Banner
constexpr int kCmdChangeBackground = 2176; // "Background"
constexpr int kCmdBannerButton = 2171;     // "Button"
constexpr int kCmdBannerText = 2172;       // "Text"
constexpr int kCmdShapeButton = 2173;      // "Shape Button"

// Effects
constexpr int kCmdDistort = 2182;        // "Distort"
constexpr int kCmdFlipHorizontal = 2183; // "Flip Horizontal"
constexpr int kCmdFlipVertical = 2184;   // "Flip Vertical"
constexpr int kCmdDropShadow = 2186;     // "Drop Shadow"
constexpr int kCmdBevelEmboss = 2187;    // "Bevel/Emboss"
constexpr int kCmdInnerGlow = 2188;      // "Inner Glow"
constexpr int kCmdOuterGlow = 2189;      // "Outer Glow"

// The command bar's own buttons, by tab.
constexpr int kCmdHomePen = 2212;            // Home: "Pen" (runs the stroke tool chosen last)
constexpr int kCmdHomeText = 2252;           // Home: "Text"
constexpr int kCmdDrawingSelect = 2224;      // Drawing: "Select"
constexpr int kCmdDrawingPen = 2227;         // Drawing: "Pen"
constexpr int kCmdCustomBrushChecked = 2231; // Drawing: "Custom Brush" (the checked button)
constexpr int kCmdCustomBrushTool = 2160;    // Drawing: "Custom Brush"
constexpr int kCmdCustomShapes = 2242;       // Drawing: "Custom Shapes"
constexpr int kCmdPresetBrushes = 2232;      // Drawing: "Preset Brushes"
constexpr int kCmdRectangleOptions = 2288;   // Drawing: "Rectangle" (the drop-down button)
constexpr int kCmdMirror = 2163;             // Drawing: "Mirror"
constexpr int kCmdPixelBrushOptions = 2267;  // Drawing: "Pixel Brush" (the drop-down button)
constexpr int kCmdSelectTabSelect = 2225;    // Select: "Select"
constexpr int kCmdModify = 2271;             // Select: "Modify"
constexpr int kCmdHandTool = 2240;           // Select: "Hand"
constexpr int kCmdSelectArea = 2276;         // Home: "Select Area"
constexpr int kCmdBannerSelect = 2248;       // Banner: "Select"
constexpr int kCmdBannerTabNew = 2174;       // Banner: "New"
constexpr int kCmdTemplate = 2175;           // Banner: "Template"
constexpr int kCmdResizeBanner = 2177;       // Banner: "Resize Banner"
constexpr int kCmdGroup = 2180;              // Banner: "Group"
constexpr int kCmdUngroup = 2181;            // Banner: "Ungroup"
constexpr int kCmdEditTabBackground = 2284;  // Edit: "Background"
constexpr int kCmdAlign = 2270;              // Edit: "Align"
constexpr int kCmdTrace = 2192;              // Edit: "Trace"
constexpr int kCmdKnife = 2237;              // Edit: "Knife"
constexpr int kCmdAddFrame = 2141;           // Edit: "Add Frame"
constexpr int kCmdCombine = 2142;            // Edit: "Combine"
constexpr int kCmdSubtract = 2143;           // Edit: "Subtract"
constexpr int kCmdIntersect = 2144;          // Edit: "Intersect"
constexpr int kCmdResize = 2272;             // Edit: "Resize"
constexpr int kCmdFlip = 2042;               // Edit: "Flip"
constexpr int kCmdEffectsSelect = 2249;      // Effects: "Select"
constexpr int kCmdRotate = 2185;             // Effects: "Rotate"
constexpr int kCmdEffects = 2278;            // Effects: "Effects"
constexpr int kCmdSketch = 2273;             // Effects: "Sketch"
constexpr int kCmdColorize = 2291;           // Effects: "Colorize"
constexpr int kCmdTutorial = 2099;           // Help: "Tutorial" (and the start screen's)
constexpr int kCmdHelpButton = 2097;         // Help: "Help" (and the start screen's)
constexpr int kCmdForum = 2238;              // Help: "Forum"
constexpr int kCmdFaq = 2239;                // Help: "FAQ"
constexpr int kCmdSelectAlias = 2103;        // a further Select button, the select tool's
constexpr int kCmdCurvedText = 2208;         // Home: "Curved Text"
// The separators the editor places items against.
constexpr int kCmdHomeToolsSeparator = 2275;       // Home: after the text buttons
constexpr int kCmdHomeInsertSeparator = 2262;      // Home: after "Add Image" and "Clipart"
constexpr int kCmdDrawingShapesSeparator = 2274;   // Drawing: before the shapes
constexpr int kCmdSelectClipboardSeparator = 2241; // Select: before the clipboard buttons
constexpr int kCmdSelectEndSeparator = 2246;       // Select: the last item
constexpr int kCmdEditAlignSeparator = 2279;       // Edit: before "Align"

// The drop-down buttons the bar shows in place of a command (their menus are in DropDownMenus.cpp).
constexpr int kCmdNewOptions = 2134;         // "New" (New Project, Custom Project, Icon Project, ...)
constexpr int kCmdSaveOptions = 2117;        // "Save" (Save, Save As)
constexpr int kCmdAddImageOptions = 2261;    // "Add Image" (From file..., Clipart library...)
constexpr int kCmdWatermarkOptions = 2149;   // "Watermark"
constexpr int kCmdDrawingTools = 2213;       // "Pen" (the drawing tools)
constexpr int kCmdTextOptions = 2290;        // "Text"
constexpr int kCmdAreaSelectionTools = 2277; // "Select Area"
constexpr int kCmdDrawPath = 2251;           // "Draw Path"
// The drawing-tools drop-down: the stroke tool the Home tab's pen then runs.
constexpr int kCmdDrawingToolsPencil = 2214;      // "Pencil"
constexpr int kCmdDrawingToolsPen = 2215;         // the pen, the Home tab's first stroke tool
constexpr int kCmdDrawingToolsMarker = 2216;      // "Marker"
constexpr int kCmdDrawingToolsBrush = 2217;       // "Brush"
constexpr int kCmdDrawingToolsCrayon = 2218;      // "Crayon"
constexpr int kCmdDrawingToolsSpray = 2219;       // "Spray"
constexpr int kCmdDrawingToolsPixelBrush = 2220;  // "Pixel Brush"
constexpr int kCmdDrawingToolsCustomBrush = 2221; // "Custom Brush"
// The pen's nibs and the pixel brush's modes.
constexpr int kCmdPenNibPlain = 2228;        // "Plain"
constexpr int kCmdPenNibCalligraphy1 = 2229; // "Calligraphy 1"
constexpr int kCmdPenNibCalligraphy2 = 2230; // "Calligraphy 2"
constexpr int kCmdPixelBrushPaint = 2268;    // "Pixel Brush"
constexpr int kCmdPixelEraser = 2269;        // "Pixel Eraser"
constexpr int kCmdIconProject = 2162;        // "Icon Project"
constexpr int kCmdMirrorHorizontal = 2164;   // "Mirror" > "Horizontal"
constexpr int kCmdMirrorVertical = 2165;     // "Mirror" > "Vertical"

// The element menus of the canvas and the layers panel.
constexpr int kCmdAddTextToPath = 2106;         // "Add Text To Path" ("Selected Path" in the Text menu)
constexpr int kCmdSkewElement = 2114;           // "Skew Element"
constexpr int kCmdPerspectiveDistortion = 2115; // "Perspective Distortion"
constexpr int kCmdFillWithColor = 2131;         // "Fill with a Color"
constexpr int kCmdFillWithGradient = 2132;      // "Fill with a Gradient"
constexpr int kCmdFillWithPattern = 2133;       // "Fill with a Pattern"
constexpr int kCmdOpenObjectToolbar = 2211;     // "Open Object Toolbar"
constexpr int kCmdCutAllLayers = 2222;          // "Cut All Layers"
constexpr int kCmdCopyAllLayers = 2223;         // "Copy All Layers"
constexpr int kCmdSelectAllSimilar = 2233;      // "Select All Similar Elements"
constexpr int kCmdMerge = 2234;                 // "Merge"
constexpr int kCmdRename = 2235;                // "Rename"
constexpr int kCmdHideShow = 2236;              // "Hide" or "Show"
constexpr int kCmdElementSketch = 2243;         // "Sketch"

// The start screen.
constexpr int kCmdNewBlankProject = 2100;      // "New Project"
constexpr int kCmdStartOpenProject = 2101;     // "Open Project"
constexpr int kCmdStartAdvancedProject = 2098; // "Advanced Project"
constexpr int kCmdStartTemplateWizard = 2102;  // "Template Wizard"

// The numbered ranges: the n-th entry is the first id + n.
constexpr int kCmdWatermarkRecentFirst = 2150; // "Watermark" > the recent pictures, 2150 to 2159
constexpr int kCmdWatermarkRecentLast = 2159;
// The preset and numbered entries: the n-th entry of a range is its first id + n.
constexpr int kCmdCallToActionFirst = 3001; // "Click to Action Buttons", 3001 to 3027
constexpr int kCmdPresetTextFirst = 3101;   // "Preset texts", 3101 to 3108
constexpr int kCmdShapeButtonFirst = 3201;  // "Preset Shape Buttons", 3201 to 3220
constexpr int kCmdBannerSizeFirst = 3301;   // "Preset Banner Project Sizes", 3301 to 3325
constexpr int kCmdEditMemberFirst = 3400;   // the canvas menu's "Edit" submenu, 3400 and up
constexpr int kCmdPresetBrushFirst = 3401;  // "Preset Brushes", 3401 to 3410
constexpr int kCmdEditorRecentFirst = 3501; // the editor's recent files, 3501 to 3510
constexpr int kCmdShapeFirst = 3601;        // "Shapes", 3601 to 3620
constexpr int kCmdElementStyleFirst = 3700; // the blend modes "None" to "Dodge", then the plain mix: 3700 to 3710
constexpr int kCmdAspectRatioFirst = 3800;  // the aspect ratios, 3800 to 3811
// The bar's tabs.
constexpr int kCmdHomeTab = 7101;
constexpr int kCmdSelectTab = 7102;
constexpr int kCmdDrawingTab = 7103;
constexpr int kCmdBannerTab = 7104;
constexpr int kCmdEditTab = 7105;
constexpr int kCmdEffectsTab = 7106;
constexpr int kCmdHelpTab = 7107;

// Help
constexpr int kCmdHelp = 9; // "Help Contents"
constexpr int kCmdLauncher = 98;
constexpr int kCmdExit = 801;
constexpr int kCmdDistributorHomePage = 9001;
constexpr int kCmdOptionalPrograms = 9002;          // "Install Optional Tools and Extras..."
constexpr int kCmdCheckForUpdatedVersion = 9003;    // "Check for Updated Version..."
constexpr int kCmdHomePage = 9005;                  // "Quorvel Home Page"
constexpr int kCmdSupportPage = 9006;               // "Technical Support Page"
constexpr int kCmdSendImprovementSuggestion = 9007; // "Send Improvement Suggestion or Feedback"
constexpr int kCmdSendBugReport = 9008;             // "Send Bug Report"
constexpr int kCmdMakerHomePage = 9009;             // "Qib Software Home Page"
constexpr int kCmdSignUpToNewsletter = 9010;        // "Sign Up to Newsletter"
constexpr int kCmdBetaNotice = 9011;                // the release notice
constexpr int kCmdGraphicsSoftwareCatalog = 9012;   // "Graphics Software Download Catalog"
constexpr int kCmdCommunityForum = 9014;            // "Quorvel Community Forum"
constexpr int kCmdVideoTutorials = 9021;            // "Video Tutorials", the first of the web links
constexpr int kCmdWebLinkFirst = 9021;              // the maker's pages by name, 9021 to 9039
constexpr int kCmdWebLinkLast = 9039;
constexpr int kCmdLikeOnFacebook = 9030;  // "Like Qib Software on Facebook"
constexpr int kCmdFollowOnTwitter = 9031; // "Follow Qib Software on Twitter"
constexpr int kCmdAbout = 9090;           // "About Quorvel..."
constexpr int kCmdHideShareIcons = 9301;
constexpr int kCmdShowShareIcons = 9302;
constexpr int kCmdShareFacebook = 9310; // "Share Quorvel" > "Share on Facebook"
constexpr int kCmdShareTwitter = 9311;  // "Share Quorvel" > "Share on Twitter"
constexpr int kCmdShareLinkedIn = 9316; // "Share Quorvel" > "Share on LinkedIn"
constexpr int kCmdLikeMakerFacebook = 9320;

// The frame.
constexpr int kCmdRecentFilesMenu = 9049;
constexpr int kCmdRecentFirst = 9050; // 9050 to 9059: entry id - 9050 of the recent files
constexpr int kCmdRecentLast = 9059;
constexpr int kCmdApplicationActivated = 9115;
// The notification window's own commands.
constexpr int kCmdShowNotification = 810;
constexpr int kCmdNotificationButton1 = 811;
constexpr int kCmdNotificationButton2 = 812;
constexpr int kCmdCloseNotification = 813;
