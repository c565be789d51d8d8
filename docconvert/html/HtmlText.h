// Helpers over HTML tag pieces and text shared by the HTML reader and writer: tag names, attribute
// values, character entities.
#pragma once

#include <string>

// The characters after the piece's first "<" up to a blank or ">" (end tags keep their "/"), as written.
std::wstring HtmlTagName(const std::wstring& piece);
// The value of the named attribute (names compared without regard to case), "" when absent. Quoted values
// end at their closing quote, others at a blank or ">"; a style value keeps running over blanks.
std::wstring GetTagAttribute(const std::wstring& piece, const wchar_t* name);
// The name of the tag's first attribute, blanks left out.
std::wstring GetFirstAttributeName(const std::wstring& piece);
// Named entities of the ten the reader knows, decimal and hexadecimal references (160 as a blank; a
// reference of more than 259 characters is dropped); a no-break space in the text becomes a blank and
// U+FFFC is dropped.
std::wstring DecodeHtmlEntities(const std::wstring& text);
