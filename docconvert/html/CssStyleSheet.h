// The style-sheet engine of the HTML reader: parses style elements, linked style-sheet files and style
// attributes into rules and declarations, matches rules against the chain of open elements, applies a
// fixed subset of CSS properties to block formats, and turns colour values into six hexadecimal digits.
#pragma once

#include "docconvert/DocumentModel.h"

#include <string>
#include <vector>

// One step of a selector or of an element chain; each part optional (empty). At most 259 characters each.
struct CssSimpleSelector {
    std::wstring element;
    std::wstring id;
    std::wstring className;

    bool IsEmpty() const { return element.empty() && id.empty() && className.empty(); }
};

// A selector's steps, outermost first.
using CssSelector = std::vector<CssSimpleSelector>;

struct CssDeclaration {
    std::wstring name;  // at most 259 characters
    std::wstring value; // at most 259 characters
};
using CssDeclarations = std::vector<CssDeclaration>;

struct CssRule {
    std::vector<CssSelector> selectors;
    CssDeclarations declarations;
    std::wstring selectorText;
};

// Rules inside an @media block: kept, never applied.
struct CssMediaGroup {
    std::wstring media;
    std::vector<CssRule> rules;
};

class CssStyleSheet {
public:
    std::vector<CssRule> rules; // style-sheet order
    std::vector<CssMediaGroup> mediaGroups;

    void Clear()
    {
        rules.clear();
        mediaGroups.clear();
    }
};

// List kinds as ListNumberFormat values.
using CssListKind = int32_t;

// The text outside /* */ comments into the sheet.
void ParseCssText(const wchar_t* text, size_t length, CssStyleSheet& sheet);
inline void ParseCssText(const std::wstring& text, CssStyleSheet& sheet)
{
    ParseCssText(text.c_str(), text.size(), sheet);
}
// The file's lines joined without separators (read as UTF-8), then ParseCssText. False when it cannot be
// read.
bool LoadCssFile(const wchar_t* path, CssStyleSheet& sheet);
// Comment-free style text into the sheet. A "}" where a rule would begin is passed over.
void ParseCssStyleSheet(const wchar_t* text, CssStyleSheet& sheet);
// The declarations of a block or a style attribute, in written order; names and values cut to 259.
CssDeclarations ParseCssDeclarations(const std::wstring& text);
// Cuts the text at blanks into steps; true when at least one step resulted. With atFront the steps go
// before those already in the chain.
bool ParseCssSelector(const std::wstring& text, CssSelector& chain, bool atFront = false);

// chain: the open elements, innermost first. Merges the declarations of every matching rule of the main
// list into out (a name already there takes the new value; a new name goes to the front). True when a rule
// matched.
bool MatchCssRules(const std::vector<CssSimpleSelector>& chain, const CssStyleSheet& sheet, CssDeclarations& out);

bool IsDisplayNone(const CssDeclarations& declarations);
// The list kind a "list-style-type" or "list-style" declaration names: from the style text when it is not
// empty, else from the rules matching the chain; fallback when none decides.
CssListKind GetListStyleKind(const std::wstring& styleText, const std::vector<CssSimpleSelector>& chain,
                             const CssStyleSheet& sheet, CssListKind fallback);

// Applies the known properties to the format; text-align only at block level, and background colours go to
// the paragraph at block level, else to the characters.
void ApplyCssDeclarations(const CssDeclarations& declarations, BlockStyle& format, bool blockLevel);

std::vector<std::wstring> SplitFontFamilyList(const std::wstring& text);
// Points: "%" of 12, "em" times 12, any other unit taken as points.
double ParseCssFontSize(const std::wstring& text);
// Six lower- or upper-case hexadecimal digits into out[7] (as written for "#" forms, lower case otherwise);
// false when the text is not a colour.
bool ParseCssColor(const std::wstring& text, wchar_t* out);
bool LookupColorName(const std::wstring& name, wchar_t* out);
// A six-digit colour text as an OptionalColor value (red in the lowest byte).
uint32_t ColorTextToValue(const wchar_t* hex);
