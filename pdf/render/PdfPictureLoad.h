// A PDF file's first page as a picture, for the editor's open and insert commands: the password prompt
// first (when the file needs one), then the page rendered through the page frame source.
#pragma once

#include <windows.h>

class LImage;
class LTaskContext;
class PdfDocumentContext;

// Asks for the password when the file is encrypted and none works yet, filling the context's
// password. False when the user cancelled the prompt.
bool PreparePdfPicture(HWND owner, const wchar_t* path, PdfDocumentContext& context);
// The first page at the context's resolutions: 0 loaded, 1 stopped, 2 failed (damaged file, wrong
// password, a page that cannot render).
int LoadPdfPicture(LTaskContext* task, const wchar_t* path, PdfDocumentContext& context, LImage& picture);
