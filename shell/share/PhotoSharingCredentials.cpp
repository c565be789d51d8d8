#include "shell/dialogs/SmallOperations.h"

#include "foundation/settings/EncryptedSettings.h"

namespace {

// The setting's text as ASCII (the key and secret are hexadecimal digits); other characters end it.
void CopySetting(const wchar_t* name, char* out, size_t size)
{
    wchar_t text[260] = {};
    if (!ReadEncryptedSettingString(L"PhotoSharing", name, text))
        return;
    size_t i = 0;
    for (; i + 1 < size && text[i] > 0 && text[i] < 0x80; ++i)
        out[i] = static_cast<char>(text[i]);
    out[i] = 0;
}

} // namespace

void InitPhotoSharingCredentials(PhotoSharingCredentials& credentials)
{
    credentials = PhotoSharingCredentials();
    CopySetting(L"ApiKey", credentials.apiKey, sizeof(credentials.apiKey));
    CopySetting(L"ApiSecret", credentials.apiSecret, sizeof(credentials.apiSecret));
    credentials.ready = true;
}
