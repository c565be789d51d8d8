// Small shared operations of the shell: the font list's order, 8-bit text made wide and the
// photo-sharing sign-in record.
#pragma once

#include <string>

struct FontNameNode;

// The font list's order: face names code unit by code unit, ascending; equal names answer 0.
int CompareFontEntries(const FontNameNode* a, const FontNameNode* b);

// The text in the code page as UTF-16; none gives an empty text.
std::wstring ConvertToWideText(const char* text, unsigned codePage);

struct PhotoSharingCredentials {
    char token[260] = {};
    char secret[260] = {};
    char userId[260] = {};
    std::string userName;
};
// Texts cut to 259 bytes (the user name kept whole); null texts store as empty.
void SetPhotoSharingCredentials(PhotoSharingCredentials& record, const char* token, const char* secret,
                                const char* userId, const char* userName);
// Signed in: secret, user id and user name all present.
bool IsPhotoSharingSignedIn(const PhotoSharingCredentials& record);
