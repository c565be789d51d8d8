// Tidying of number texts formatted with a fixed count of decimals.
#pragma once

// Removes trailing "0" characters and then one trailing ".", in place ("1.500" -> "1.5",
// "2.000" -> "2"); the first character always stays,
// and a text without "." is left as it is.
void TrimDecimalZerosW(wchar_t* text);
