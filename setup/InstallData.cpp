#include "setup/InstallData.h"

#include "foundation/files/FileRetry.h"
#include "foundation/files/FolderSecurity.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/Paths.h"
#include "foundation/streams/Sha256.h"
#include "foundation/threads/LTaskContext.h"

#include <cstring>
#include <vector>

// The carried files in the order of the data file. tools: MakeInstallData.py reads this table.
const InstallFileRow kInstallFileTable[kInstallFileCount] = {
        {nullptr, L"shellmenu.dll"},
        {nullptr, L"shellmenua.msix"},
        {nullptr, L"shellmenub.msix"},
        {L"Brushes", L"brush.qvb"},
        {L"Brushes", L"brush_erase.png"},
        {L"Brushes", L"brush_paint.png"},
        {L"Brushes", L"brush_move.png"},
        {L"Brushes", L"colorpicker_fill.png"},
        {L"Brushes", L"colorpicker_eyedropper.png"},
        {L"Templates", L"user_default.xml"},
        {L"Templates", L"thumbs_text.xml"},
        {L"Templates", L"banner.xml"},
        {L"Templates", L"card.xml"},
        {L"Templates", L"flyer.xml"},
        {L"Templates", L"letterhead.xml"},
        {L"Templates", L"logo.xml"},
        {L"Templates", L"menu.xml"},
        {L"Templates", L"newsletter.xml"},
        {L"Templates", L"greeting.xml"},
        {L"Templates", L"newsletter.qvl"},
        {L"Templates", L"business_card_3.qvl"},
        {L"Templates", L"business_card_2.qvl"},
        {L"Templates", L"business_card.qvl"},
        {L"Templates", L"letterhead.qvl"},
        {L"Templates", L"banner.qvl"},
        {L"Templates", L"logo.qvl"},
        {L"Templates", L"logo_2.qvl"},
        {L"Templates", L"sign.qvl"},
        {L"Templates", L"menu_inside.qvl"},
        {L"Templates", L"menu_outside.qvl"},
        {L"Templates", L"Menu_1.qvl"},
        {L"Templates", L"Menu_2.qvl"},
        {L"Templates", L"Menu_3.qvl"},
        {L"Templates", L"logo1.qvl"},
        {L"Templates", L"logo2.qvl"},
        {L"Templates", L"logo3.qvl"},
        {L"Templates", L"logo4.qvl"},
        {L"Templates", L"logo5.qvl"},
        {L"Templates", L"letterhead1.qvl"},
        {L"Templates", L"letterhead2.qvl"},
        {L"Templates", L"Banner01_160x600.qvl"},
        {L"Templates", L"Banner01_300x250.qvl"},
        {L"Templates", L"Banner02_728x90.qvl"},
        {L"Templates", L"Banner02_300x250.qvl"},
        {L"Templates", L"Banner02_160x600.qvl"},
        {L"Templates", L"Banner01_728x90.qvl"},
        {L"Templates", L"Business_card1.qvl"},
        {L"Templates", L"Card_Thank_you.qvl"},
        {L"Templates", L"Card_Valentines.qvl"},
        {L"Templates", L"Card_Birthday.qvl"},
        {L"Templates", L"Card_Feel_Better.qvl"},
        {L"Templates", L"Flyer2.qvl"},
        {L"Templates", L"Flyer3.qvl"},
        {L"Templates", L"Flyer4.qvl"},
        {L"Templates", L"business_card_3_notext.jpg"},
        {L"Templates", L"Business_card1_notext.jpg"},
        {L"Templates", L"Card_Birthday_notext.jpg"},
        {L"Templates", L"card_feel_better_notext.jpg"},
        {L"Templates", L"Card_Thank_you_notext.jpg"},
        {L"Templates", L"Card_Valentines_notext.jpg"},
        {L"Templates", L"Flyer2_notext.jpg"},
        {L"Templates", L"Flyer3_notext.jpg"},
        {L"Templates", L"Flyer4_notext.jpg"},
        {L"Templates", L"letterhead_notext.jpg"},
        {L"Templates", L"logo_2_notext.jpg"},
        {L"Templates", L"logo_notext.jpg"},
        {L"Templates", L"logo1_notext.jpg"},
        {L"Templates", L"logo2_notext.jpg"},
        {L"Templates", L"logo3_notext.jpg"},
        {L"Templates", L"logo4_notext.jpg"},
        {L"Templates", L"logo5_notext.jpg"},
        {L"Templates", L"Menu_3_notext.jpg"},
        {L"Templates", L"menu_inside_notext.jpg"},
        {L"Templates", L"Menu_mexican_notext.jpg"},
        {L"Templates", L"menu_outside_notext.jpg"},
        {L"Templates", L"sign.jpg"},
        {L"Templates", L"letterhead.jpg"},
        {L"Templates", L"newsletter_notext.jpg"},
        {L"Templates", L"business_card_2_notext.jpg"},
        {L"Templates", L"business_card_notext.jpg"},
        {L"Templates", L"banner_notext.jpg"},
        {L"Templates", L"banner01_728x90_notext.jpg"},
        {L"Templates", L"banner01_160x600.jpg"},
        {L"Templates", L"banner01_160x600_notext.jpg"},
        {L"Templates", L"banner01_300x250.jpg"},
        {L"Templates", L"banner01_300x250_notext.jpg"},
        {L"Templates", L"Banner02_160x600.jpg"},
        {L"Templates", L"Banner02_160x600_notext.jpg"},
        {L"Templates", L"Banner02_300x250.jpg"},
        {L"Templates", L"Banner02_300x250_notext.jpg"},
        {L"Templates", L"Banner02_728x90_notext.jpg"},
        {L"Templates", L"letterhead1_notext.jpg"},
        {L"Templates", L"letterhead2_notext.jpg"},
        {L"Templates", L"Menu_2_notext.jpg"},
        {L"Templates", L"thumb_user.png"},
        {L"Templates", L"thumb_banners.png"},
        {L"Templates", L"thumb_business_cards.png"},
        {L"Templates", L"thumb_flyers.png"},
        {L"Templates", L"thumb_greeting_cards.png"},
        {L"Templates", L"thumb_letterhead.png"},
        {L"Templates", L"thumb_logo.png"},
        {L"Templates", L"thumb_menu.png"},
        {L"Templates", L"thumb_newsletter.png"},
};

namespace {

constexpr uint32_t kBlockBytes = 16384;
constexpr uint32_t kBlocksBetweenStopChecks = 256;
constexpr uint32_t kCreateRetryMs = 20000;

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

bool ReadExactly(HANDLE file, void* buffer, uint32_t count)
{
    DWORD read = 0;
    return ReadFile(file, buffer, count, &read, nullptr) && read == count;
}

// The row's target path; its folder is created when missing (a shared one opened to all users).
bool MakeTargetPath(const InstallFileRow& row, const InstallTargets& targets, wchar_t* out)
{
    wchar_t folder[MAX_PATH];
    if (!row.folder) {
        wcscpy(folder, targets.installFolder);
    } else if (!row.folder[0]) {
        wcscpy(folder, targets.commonFolder);
    } else {
        JoinPath(folder, targets.commonFolder, row.folder);
        if (!IsFolder(folder)) {
            if (!CreateFolderTree(folder))
                return false;
            GrantUsersModifyAccess(folder);
        }
    }
    if (!IsFolder(folder) && !CreateFolderTree(folder))
        return false;
    JoinPath(out, folder, row.name);
    return out[0] != 0;
}

enum class RowResult { Written, WriteFailed, DataEnded, Stopped };

// Copies size bytes from data into a new file at path, subtracting each byte from check.
RowResult CopyRow(HANDLE data, const wchar_t* path, uint32_t size, uint32_t& check, Sha256Context& digest,
                  LTaskContext& context, std::vector<uint8_t>& buffer)
{
    HANDLE out = OpenFileWithRetry(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, kCreateRetryMs);
    if (out == INVALID_HANDLE_VALUE)
        return RowResult::WriteFailed;
    RowResult result = RowResult::Written;
    uint32_t blocks = 0;
    for (uint32_t left = size; left > 0;) {
        const uint32_t count = left < kBlockBytes ? left : kBlockBytes;
        if (!ReadExactly(data, buffer.data(), count)) {
            result = RowResult::DataEnded;
            break;
        }
        DWORD written = 0;
        if (!WriteFile(out, buffer.data(), count, &written, nullptr) || written != count) {
            result = RowResult::WriteFailed;
            break;
        }
        for (uint32_t i = 0; i < count; ++i)
            check -= buffer[i];
        digest.Update(buffer.data(), count);
        left -= count;
        if (++blocks % kBlocksBetweenStopChecks == 0 && context.IsStopRequested()) {
            result = RowResult::Stopped;
            break;
        }
    }
    CloseHandle(out);
    return result;
}

} // namespace

const InstallFileDigest* LoadInstallDigests(HMODULE module)
{
    if (!module)
        module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, L"INSTALLDIGESTS", MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!found || SizeofResource(module, found) != sizeof(InstallFileDigest) * kInstallFileCount)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    return loaded ? static_cast<const InstallFileDigest*>(LockResource(loaded)) : nullptr;
}

int UnpackInstallData(HANDLE data, const InstallTargets& targets, const InstallFileDigest* digests,
                      LTaskContext& context)
{
    LARGE_INTEGER fileSize = {};
    if (!GetFileSizeEx(data, &fileSize) || fileSize.QuadPart < static_cast<LONGLONG>(kInstallDataTrailerBytes))
        return kInstallChecksumFailed;
    const uint64_t contentBytes = static_cast<uint64_t>(fileSize.QuadPart) - kInstallDataTrailerBytes;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(contentBytes);
    uint8_t trailer[kInstallDataTrailerBytes];
    if (!SetFilePointerEx(data, position, nullptr, FILE_BEGIN) || !ReadExactly(data, trailer, sizeof(trailer)))
        return kInstallChecksumFailed;
    uint32_t sizes[kInstallFileCount];
    uint64_t total = 0;
    for (size_t row = 0; row < kInstallFileCount; ++row) {
        sizes[row] = ReadLittleEndian32(trailer + 4 * row);
        total += sizes[row];
    }
    uint32_t check = ReadLittleEndian32(trailer + 4 * kInstallFileCount);
    // Content that ends before (or goes on after) what the sizes list is a damaged file.
    if (total != contentBytes)
        return kInstallChecksumFailed;
    position.QuadPart = 0;
    if (!SetFilePointerEx(data, position, nullptr, FILE_BEGIN))
        return kInstallChecksumFailed;

    std::vector<uint8_t> buffer(kBlockBytes);
    bool rowsMatch = true;
    for (size_t row = 0; row < kInstallFileCount; ++row) {
        if (context.IsStopRequested())
            return kInstallNotFinished;
        if (sizes[row] == 0)
            continue;
        wchar_t path[MAX_PATH];
        if (!MakeTargetPath(kInstallFileTable[row], targets, path))
            return kInstallWriteFailed;
        Sha256Context digest;
        switch (CopyRow(data, path, sizes[row], check, digest, context, buffer)) {
        case RowResult::WriteFailed:
            return kInstallWriteFailed;
        case RowResult::DataEnded:
            return kInstallChecksumFailed;
        case RowResult::Stopped:
            return kInstallNotFinished;
        case RowResult::Written:
            break;
        }
        uint32_t words[8];
        digest.Final(words);
        uint8_t bytes[32];
        for (int i = 0; i < 8; ++i) {
            bytes[4 * i] = static_cast<uint8_t>(words[i] >> 24);
            bytes[4 * i + 1] = static_cast<uint8_t>(words[i] >> 16);
            bytes[4 * i + 2] = static_cast<uint8_t>(words[i] >> 8);
            bytes[4 * i + 3] = static_cast<uint8_t>(words[i]);
        }
        if (!digests || digests[row].size != sizes[row] || memcmp(digests[row].sha256, bytes, 32) != 0)
            rowsMatch = false;
    }
    if (context.IsStopRequested())
        return kInstallNotFinished;
    return check == 0 && rowsMatch ? kInstallDone : kInstallChecksumFailed;
}
