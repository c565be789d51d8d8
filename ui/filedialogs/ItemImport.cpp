#include "ui/filedialogs/ItemImport.h"

#include <cwchar>

#include "foundation/files/FileQueries.h"
#include "foundation/files/FolderTree.h"
#include "foundation/text/LStringArray.h"
#include "foundation/threads/LTaskContext.h"
#include "ui/dialogs/ProgressTaskDialog.h"

namespace {

constexpr ULONG kImportBlock = 8192;

bool IsStreamOnly(IShellItem* item, bool* fileSystem)
{
    SFGAOF attributes = 0;
    if (FAILED(item->GetAttributes(SFGAO_FILESYSTEM | SFGAO_STREAM, &attributes)))
        return false;
    if (fileSystem)
        *fileSystem = (attributes & SFGAO_FILESYSTEM) != 0;
    return (attributes & SFGAO_STREAM) && !(attributes & SFGAO_FILESYSTEM);
}

IStream* BindStream(IShellItem* item)
{
    IStream* stream = nullptr;
    if (FAILED(item->BindToHandler(nullptr, BHID_Stream, IID_IStream, reinterpret_cast<void**>(&stream))))
        return nullptr;
    return stream;
}

// The device's name for the stream, reduced to one plain path component so it cannot leave the
// destination folder; false when nothing usable is left.
bool SafeStreamName(IStream* stream, wchar_t* name)
{
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_DEFAULT)) || !stat.pwcsName)
        return false;
    const wchar_t* last = stat.pwcsName;
    for (const wchar_t* p = stat.pwcsName; *p; ++p)
        if (*p == L'\\' || *p == L'/' || *p == L':')
            last = p + 1;
    wcsncpy_s(name, kPathChars, last, _TRUNCATE);
    CoTaskMemFree(stat.pwcsName);
    return name[0] && wcscmp(name, L".") != 0 && wcscmp(name, L"..") != 0;
}

// Copies the stream into the file; 0 copied, 1 stopped, 2 failed.
int CopyStreamToFile(LTaskContext& task, ImportJob& job, IStream* stream, const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    static_assert(kImportBlock <= 65536, "block fits the stack");
    BYTE block[kImportBlock];
    int result = 0;
    for (;;) {
        if (task.IsStopRequested()) {
            result = 1;
            break;
        }
        ULONG read = 0;
        const HRESULT hr = stream->Read(block, kImportBlock, &read);
        if (hr == E_PENDING)
            continue;
        if (FAILED(hr)) {
            result = 2;
            break;
        }
        if (read == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(file, block, read, &written, nullptr) || written != read) {
            result = 2;
            break;
        }
        job.copiedBytes += read;
        if (job.totalBytes > 0)
            task.SetProgress(static_cast<double>(job.copiedBytes) / static_cast<double>(job.totalBytes));
    }
    CloseHandle(file);
    return result;
}

class ImportFilesDialog : public ProgressTaskDialog {
public:
    explicit ImportFilesDialog(ImportJob& job) : ProgressTaskDialog(L"Importing Files"), m_job(job) {}
    bool RunTask() override
    {
        m_result = RunItemImport(*this, m_job);
        return true;
    }
    int Result() const { return m_result; }

private:
    ImportJob& m_job;
    int m_result = 2;
};

} // namespace

uint64_t MeasureImport(ImportJob& job)
{
    job.totalBytes = 0;
    DWORD count = 0;
    if (!job.items || FAILED(job.items->GetCount(&count)))
        return 0;
    for (DWORD i = 0; i < count; ++i) {
        IShellItem* item = nullptr;
        if (FAILED(job.items->GetItemAt(i, &item)))
            continue;
        if (IsStreamOnly(item, nullptr)) {
            if (IStream* stream = BindStream(item)) {
                STATSTG stat = {};
                if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)))
                    job.totalBytes += stat.cbSize.QuadPart;
                stream->Release();
            }
        }
        item->Release();
    }
    return job.totalBytes;
}

int RunItemImport(LTaskContext& task, ImportJob& job)
{
    DWORD count = 0;
    if (!job.items || !job.result || FAILED(job.items->GetCount(&count)))
        return 0;
    const bool haveFolder = job.destination[0] && (IsFolder(job.destination) || CreateFolderTree(job.destination));
    for (DWORD i = 0; i < count; ++i) {
        if (task.IsStopRequested())
            return 1;
        IShellItem* item = nullptr;
        if (FAILED(job.items->GetItemAt(i, &item)))
            continue;
        int copied = 0;
        bool fileSystem = false;
        if (!IsStreamOnly(item, &fileSystem)) {
            wchar_t* path = nullptr;
            if (fileSystem && SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path)
                job.result->AddCopy(path);
            CoTaskMemFree(path);
        } else if (haveFolder) {
            if (IStream* stream = BindStream(item)) {
                wchar_t name[kPathChars];
                if (SafeStreamName(stream, name)) {
                    task.SetStatusTextF(0, L"Importing: %s", name);
                    wchar_t target[kPathChars];
                    JoinPath(target, job.destination, name);
                    copied = CopyStreamToFile(task, job, stream, target);
                    if (copied != 1)
                        job.result->AddCopy(target);
                }
                stream->Release();
            }
        }
        item->Release();
        if (copied == 1)
            return 1;
    }
    return 0;
}

int ImportFilesProgressDialog(HWND owner, ImportJob& job)
{
    ImportFilesDialog dialog(job);
    dialog.Run(owner);
    return dialog.Result();
}
