#include "docconvert/docx/DocxFixedParts.h"

#define DOCX_DECLARATION "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
#define DOCX_W "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
#define DOCX_R "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
#define DOCX_M "http://schemas.openxmlformats.org/officeDocument/2006/math"
#define DOCX_O "urn:schemas-microsoft-com:office:office"
#define DOCX_V "urn:schemas-microsoft-com:vml"
#define DOCX_W10 "urn:schemas-microsoft-com:office:word"
#define DOCX_CT "application/vnd.openxmlformats-officedocument."
#define DOCX_REL "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"

const char kDocxDeclaration[] = DOCX_DECLARATION;

const char kDocxNamespaceDeclarations[] =
        " xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" xmlns:o=\"" DOCX_O
        "\" xmlns:r=\"" DOCX_R "\" xmlns:m=\"" DOCX_M "\" xmlns:v=\"" DOCX_V
        "\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" xmlns:w10=\"" DOCX_W10
        "\" xmlns:w=\"" DOCX_W "\" xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"";

const char kDocxContentTypes[] = DOCX_DECLARATION
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"bmp\" ContentType=\"image/bmp\"/>"
        "<Default Extension=\"wmf\" ContentType=\"image/x-wmf\"/>"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"" DOCX_CT "wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/numbering.xml\" ContentType=\"" DOCX_CT "wordprocessingml.numbering+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" ContentType=\"" DOCX_CT "wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/docProps/app.xml\" ContentType=\"" DOCX_CT "extended-properties+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" ContentType=\"" DOCX_CT "wordprocessingml.settings+xml\"/>"
        "<Override PartName=\"/word/theme/theme1.xml\" ContentType=\"" DOCX_CT "theme+xml\"/>"
        "<Override PartName=\"/word/fontTable.xml\" ContentType=\"" DOCX_CT "wordprocessingml.fontTable+xml\"/>"
        "<Override PartName=\"/word/webSettings.xml\" ContentType=\"" DOCX_CT "wordprocessingml.webSettings+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>";

const char kDocxPackageRelationships[] = DOCX_DECLARATION
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId3\" Type=\"" DOCX_REL "extended-properties\" Target=\"docProps/app.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
        "core-properties\" Target=\"docProps/core.xml\"/>"
        "<Relationship Id=\"rId1\" Type=\"" DOCX_REL "officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>";

const char kDocxDocumentRelationships[] =
        DOCX_DECLARATION "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId3\" Type=\"" DOCX_REL "webSettings\" Target=\"webSettings.xml\"/>"
                         "<Relationship Id=\"rId2\" Type=\"" DOCX_REL "settings\" Target=\"settings.xml\"/>"
                         "<Relationship Id=\"rId1\" Type=\"" DOCX_REL "styles\" Target=\"styles.xml\"/>"
                         "<Relationship Id=\"rId5\" Type=\"" DOCX_REL "theme\" Target=\"theme/theme1.xml\"/>"
                         "<Relationship Id=\"rId4\" Type=\"" DOCX_REL "fontTable\" Target=\"fontTable.xml\"/>"
                         "<Relationship Id=\"rId6\" Type=\"" DOCX_REL "numbering\" Target=\"numbering.xml\"/>";

#define DOCX_FONT(name, panose, family, usb0, usb1, usb2, csb0)                                                        \
    "<w:font w:name=\"" name "\"><w:panose1 w:val=\"" panose "\"/><w:charset w:val=\"00\"/><w:family w:val=\"" family  \
    "\"/><w:pitch w:val=\"variable\"/><w:sig w:usb0=\"" usb0 "\" w:usb1=\"" usb1 "\" w:usb2=\"" usb2                   \
    "\" w:usb3=\"00000000\" w:csb0=\"" csb0 "\" w:csb1=\"00000000\"/></w:font>"

const char kDocxFontTable[] = DOCX_DECLARATION "<w:fonts xmlns:r=\"" DOCX_R "\" xmlns:w=\"" DOCX_W "\">" DOCX_FONT(
        "Times New Roman", "02020603050405020304", "roman", "20002A87", "80000000", "00000008",
        "000001FF") DOCX_FONT("Arial", "020B0604020202020204", "swiss", "20002A87", "80000000", "00000008", "000001FF")
        DOCX_FONT("Tahoma", "020B0604030504040204", "swiss", "61002A87", "80000000", "00000008", "000101FF") DOCX_FONT(
                "Arial Black", "020B0A04020102020204", "swiss", "00000287", "00000000", "00000000", "0000009F")
                DOCX_FONT("Verdana", "020B0604030504040204", "swiss", "20000287", "00000000", "00000000", "0000019F")
                        DOCX_FONT("Cambria", "02040503050406030204", "roman", "A00002EF", "4000004B", "00000000",
                                  "0000009F") DOCX_FONT("Calibri", "020F0502020204030204", "swiss", "A00002EF",
                                                        "4000207B", "00000000", "0000009F") "</w:fonts>";

const char kDocxSettings[] = DOCX_DECLARATION
        "<w:settings xmlns:o=\"" DOCX_O "\" xmlns:r=\"" DOCX_R "\" xmlns:m=\"" DOCX_M "\" xmlns:v=\"" DOCX_V
        "\" xmlns:w10=\"" DOCX_W10 "\" xmlns:w=\"" DOCX_W
        "\" xmlns:sl=\"http://schemas.openxmlformats.org/schemaLibrary/2006/main\">"
        "<w:view w:val=\"normal\"/><w:zoom w:percent=\"100\"/><w:displayBackgroundShape/><w:doNotTrackMoves/>"
        "<w:defaultTabStop w:val=\"709\"/><w:drawingGridHorizontalSpacing w:val=\"0\"/>"
        "<w:drawingGridVerticalSpacing w:val=\"0\"/><w:displayHorizontalDrawingGridEvery w:val=\"0\"/>"
        "<w:displayVerticalDrawingGridEvery w:val=\"0\"/><w:doNotUseMarginsForDrawingGridOrigin/>"
        "<w:drawingGridHorizontalOrigin w:val=\"0\"/><w:drawingGridVerticalOrigin w:val=\"0\"/>"
        "<w:noPunctuationKerning/><w:characterSpacingControl w:val=\"doNotCompress\"/><w:strictFirstAndLastChars/>"
        "<w:footnotePr><w:pos w:val=\"beneathText\"/></w:footnotePr>"
        "<w:compat><w:spaceForUL/><w:balanceSingleByteDoubleByteWidth/><w:doNotLeaveBackslashAlone/><w:ulTrailSpace/>"
        "<w:doNotExpandShiftReturn/><w:adjustLineHeightInTable/><w:doNotUseHTMLParagraphAutoSpacing/>"
        "<w:doNotBreakWrappedTables/><w:doNotSnapToGridInCell/><w:selectFldWithFirstOrLastChar/>"
        "<w:doNotWrapTextWithPunct/><w:doNotUseEastAsianBreakRules/><w:useWord2002TableStyleRules/><w:growAutofit/>"
        "<w:useNormalStyleForList/><w:doNotUseIndentAsNumberingTabStop/><w:useAltKinsokuLineBreakRules/>"
        "<w:allowSpaceOfSameStyleInTable/><w:doNotSuppressIndentation/><w:doNotAutofitConstrainedTables/>"
        "<w:autofitToFirstFixedWidthCell/><w:underlineTabInNumList/><w:displayHangulFixedWidth/>"
        "<w:splitPgBreakAndParaMark/><w:doNotVertAlignCellWithSp/><w:doNotBreakConstrainedForcedTable/>"
        "<w:doNotVertAlignInTxbx/><w:useAnsiKerningPairs/><w:cachedColBalance/></w:compat>"
        "<w:rsids><w:rsidRoot w:val=\"00F425B3\"/><w:rsid w:val=\"00F425B3\"/></w:rsids>"
        "<m:mathPr><m:mathFont m:val=\"Cambria Math\"/><m:brkBin m:val=\"before\"/><m:brkBinSub m:val=\"--\"/>"
        "<m:smallFrac m:val=\"off\"/><m:dispDef/><m:lMargin m:val=\"0\"/><m:rMargin m:val=\"0\"/>"
        "<m:defJc m:val=\"centerGroup\"/><m:wrapIndent m:val=\"1440\"/><m:intLim m:val=\"subSup\"/>"
        "<m:naryLim m:val=\"undOvr\"/></m:mathPr><w:uiCompat97To2003/><w:themeFontLang w:val=\"en-US\"/>"
        "<w:clrSchemeMapping w:bg1=\"light1\" w:t1=\"dark1\" w:bg2=\"light2\" w:t2=\"dark2\" w:accent1=\"accent1\" "
        "w:accent2=\"accent2\" w:accent3=\"accent3\" w:accent4=\"accent4\" w:accent5=\"accent5\" w:accent6=\"accent6\" "
        "w:hyperlink=\"hyperlink\" w:followedHyperlink=\"followedHyperlink\"/><w:doNotIncludeSubdocsInStats/>"
        "<w:doNotAutoCompressPictures/><w:decimalSymbol w:val=\".\"/><w:listSeparator w:val=\",\"/>";

#define DOCX_LATENT(name) "<w:lsdException w:name=\"" name "\" w:semiHidden=\"0\" w:unhideWhenUsed=\"0\"/>"

const char kDocxStyles[] = DOCX_DECLARATION
        "<w:styles xmlns:r=\"" DOCX_R "\" xmlns:w=\"" DOCX_W "\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times New Roman\" w:eastAsia=\"Times New Roman\" "
        "w:hAnsi=\"Times New Roman\" w:cs=\"Times New Roman\"/><w:lang w:val=\"en-US\" w:eastAsia=\"en-US\" "
        "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
        "<w:latentStyles w:defLockedState=\"0\" w:defUIPriority=\"99\" w:defSemiHidden=\"1\" "
        "w:defUnhideWhenUsed=\"1\" w:defQFormat=\"0\" w:count=\"267\">" DOCX_LATENT("Normal") DOCX_LATENT(
                "heading 1") DOCX_LATENT("Title") DOCX_LATENT("Subtitle") DOCX_LATENT("Strong") DOCX_LATENT("Emphasis")
                DOCX_LATENT("Table Grid") DOCX_LATENT(
                        "TOC Heading") "</w:latentStyles>"
                                       "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
                                       "w:val=\"Normal\"/><w:qFormat/>"
                                       "<w:pPr><w:widowControl "
                                       "w:val=\"0\"/><w:suppressAutoHyphens/></w:pPr><w:rPr><w:kern w:val=\"1\"/>"
                                       "<w:sz w:val=\"24\"/></w:rPr></w:style>"
                                       "<w:style w:type=\"character\" w:default=\"1\" "
                                       "w:styleId=\"DefaultParagraphFont\">"
                                       "<w:name w:val=\"Default Paragraph Font\"/><w:uiPriority "
                                       "w:val=\"1\"/><w:semiHidden/><w:unhideWhenUsed/>"
                                       "</w:style>"
                                       "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name "
                                       "w:val=\"Normal Table\"/>"
                                       "<w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" "
                                       "w:type=\"dxa\"/><w:tblCellMar>"
                                       "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom "
                                       "w:w=\"0\" w:type=\"dxa\"/>"
                                       "<w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"
                                       "<w:style w:type=\"numbering\" w:default=\"1\" w:styleId=\"NoList\"><w:name "
                                       "w:val=\"No List\"/>"
                                       "<w:semiHidden/><w:unhideWhenUsed/></w:style>"
                                       "<w:style w:type=\"character\" w:styleId=\"Absatz-Standardschriftart\">"
                                       "<w:name w:val=\"Absatz-Standardschriftart\"/></w:style>"
                                       "<w:style w:type=\"character\" w:styleId=\"WW-Absatz-Standardschriftart\">"
                                       "<w:name w:val=\"WW-Absatz-Standardschriftart\"/></w:style>"
                                       "<w:style w:type=\"character\" w:styleId=\"WW-Absatz-Standardschriftart1\">"
                                       "<w:name w:val=\"WW-Absatz-Standardschriftart1\"/></w:style>"
                                       "<w:style w:type=\"paragraph\" w:styleId=\"Heading\"><w:name "
                                       "w:val=\"Heading\"/><w:basedOn w:val=\"Normal\"/>"
                                       "<w:next w:val=\"BodyText\"/><w:qFormat/><w:pPr><w:keepNext/><w:spacing "
                                       "w:before=\"240\" w:after=\"120\"/>"
                                       "</w:pPr><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" "
                                       "w:cs=\"Tahoma\"/><w:sz w:val=\"28\"/>"
                                       "</w:rPr></w:style>"
                                       "<w:style w:type=\"paragraph\" w:styleId=\"BodyText\"><w:name w:val=\"Body "
                                       "Text\"/>"
                                       "<w:basedOn w:val=\"Normal\"/><w:link w:val=\"BodyTextChar\"/><w:pPr><w:spacing "
                                       "w:after=\"120\"/></w:pPr>"
                                       "</w:style>"
                                       "<w:style w:type=\"character\" w:customStyle=\"1\" w:styleId=\"BodyTextChar\">"
                                       "<w:name w:val=\"Body Text Char\"/><w:link w:val=\"BodyText\"/></w:style>"
                                       "<w:style w:type=\"paragraph\" w:styleId=\"List\"><w:name "
                                       "w:val=\"List\"/><w:basedOn w:val=\"BodyText\"/>"
                                       "<w:rPr><w:rFonts w:cs=\"Tahoma\"/></w:rPr></w:style>"
                                       "<w:style w:type=\"paragraph\" w:styleId=\"Caption\"><w:name w:val=\"caption\"/>"
                                       "<w:basedOn w:val=\"Normal\"/><w:qFormat/><w:pPr><w:suppressLineNumbers/>"
                                       "<w:spacing w:before=\"120\" "
                                       "w:after=\"120\"/></w:pPr><w:rPr><w:i/></w:rPr></w:style>"
                                       "<w:style w:type=\"paragraph\" w:styleId=\"Index\"><w:name "
                                       "w:val=\"Index\"/><w:basedOn w:val=\"Normal\"/>"
                                       "<w:pPr><w:suppressLineNumbers/></w:pPr></w:style>"
                                       "</w:styles>";

const char kDocxWebSettings[] = DOCX_DECLARATION "<w:webSettings xmlns:r=\"" DOCX_R "\" xmlns:w=\"" DOCX_W
                                                 "\"><w:optimizeForBrowser/></w:webSettings>";

const char kDocxCoreProperties[] = DOCX_DECLARATION
        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<dc:title></dc:title><dc:subject></dc:subject><dc:creator></dc:creator><dc:description></dc:description>"
        "<cp:keywords></cp:keywords><cp:lastModifiedBy></cp:lastModifiedBy><cp:revision>1</cp:revision>"
        "</cp:coreProperties>";

const char kDocxAppProperties[] = DOCX_DECLARATION
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<Template>Normal_Wordconv.dotm</Template><TotalTime>0</TotalTime><DocSecurity>0</DocSecurity>"
        "<ScaleCrop>false</ScaleCrop><Company></Company><LinksUpToDate>false</LinksUpToDate>"
        "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged><Application></Application>"
        "</Properties>";

#define DOCX_SOLID(colour) "<a:solidFill><a:schemeClr val=\"" colour "\"/></a:solidFill>"
#define DOCX_LINE(width)                                                                                               \
    "<a:ln w=\"" width                                                                                                 \
    "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">" DOCX_SOLID("phClr") "<a:prstDash val=\"solid\"/></a:ln>"
#define DOCX_EFFECT(distance)                                                                                          \
    "<a:effectStyle><a:effectLst><a:outerShdw blurRad=\"40000\" dist=\"" distance "\" dir=\"5400000\" "                \
    "rotWithShape=\"0\"><a:srgbClr val=\"000000\"><a:alpha val=\"38000\"/></a:srgbClr></a:outerShdw></a:effectLst>"    \
    "</a:effectStyle>"

const char kDocxTheme[] = DOCX_DECLARATION
        "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office Theme\">"
        "<a:themeElements><a:clrScheme name=\"Office\">"
        "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
        "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
        "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
        "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
        "<a:accent3><a:srgbClr val=\"9BBB59\"/></a:accent3><a:accent4><a:srgbClr val=\"8064A2\"/></a:accent4>"
        "<a:accent5><a:srgbClr val=\"4BACC6\"/></a:accent5><a:accent6><a:srgbClr val=\"F79646\"/></a:accent6>"
        "<a:hlink><a:srgbClr val=\"0000FF\"/></a:hlink><a:folHlink><a:srgbClr val=\"800080\"/></a:folHlink>"
        "</a:clrScheme><a:fontScheme name=\"Office\">"
        "<a:majorFont><a:latin typeface=\"Cambria\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont>"
        "<a:minorFont><a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont>"
        "</a:fontScheme><a:fmtScheme name=\"Office\"><a:fillStyleLst>" DOCX_SOLID("phClr") DOCX_SOLID("phClr")
                DOCX_SOLID("phClr") "</a:fillStyleLst><a:lnStyleLst>" DOCX_LINE("9525") DOCX_LINE("25400") DOCX_LINE(
                        "38100") "</a:lnStyleLst><a:effectStyleLst>" DOCX_EFFECT("20000") DOCX_EFFECT("23000")
                        DOCX_EFFECT("23000") "</a:effectStyleLst><a:bgFillStyleLst>" DOCX_SOLID("phClr")
                                DOCX_SOLID("phClr") DOCX_SOLID(
                                        "phClr") "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/"
                                                 "><a:extraClrSchemeLst/></a:theme>";
