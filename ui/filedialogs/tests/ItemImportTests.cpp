// Import of chosen shell items: files pass through, stream-only items are copied into a folder.
#include "ui/filedialogs/ItemImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/text/LStringArray.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"

namespace {

// A device stream: its name and bytes, optionally one E_PENDING answer and a failure after some reads.
class DeviceStream : public IStream {
public:
    DeviceStream(const wchar_t* name, std::string bytes) : m_name(name), m_bytes(std::move(bytes)) {}
    int pendingAtRead = -1; // this read answers E_PENDING once
    int failAtRead = -1;    // this read and later ones fail

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (id == IID_IUnknown || id == IID_IStream || id == IID_ISequentialStream) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
    HRESULT STDMETHODCALLTYPE Read(void* out, ULONG size, ULONG* read) override
    {
        const int index = m_reads++;
        *read = 0;
        if (index == pendingAtRead)
            return E_PENDING;
        if (failAtRead >= 0 && index >= failAtRead)
            return STG_E_READFAULT;
        const size_t count = std::min<size_t>(size, m_bytes.size() - m_position);
        memcpy(out, m_bytes.data() + m_position, count);
        m_position += count;
        *read = static_cast<ULONG>(count);
        return count == size ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override
    {
        *stat = {};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_bytes.size();
        if (!(flags & STATFLAG_NONAME)) {
            const size_t bytes = (m_name.size() + 1) * sizeof(wchar_t);
            stat->pwcsName = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
            memcpy(stat->pwcsName, m_name.c_str(), bytes);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

    ULONG References() const { return m_references; }

private:
    std::wstring m_name;
    std::string m_bytes;
    size_t m_position = 0;
    int m_reads = 0;
    ULONG m_references = 1;
};

// A chosen item: a file-system path, a device stream, or one whose attributes cannot be read.
class ChosenItem : public IShellItem {
public:
    static ChosenItem File(const wchar_t* path) { return ChosenItem(path, nullptr, SFGAO_FILESYSTEM | SFGAO_STREAM); }
    static ChosenItem Device(DeviceStream* stream) { return ChosenItem(nullptr, stream, SFGAO_STREAM); }
    static ChosenItem Unreadable() { return ChosenItem(nullptr, nullptr, 0, true); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        *out = (id == IID_IUnknown || id == IID_IShellItem) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID handler, REFIID id, void** out) override
    {
        *out = nullptr;
        if (!m_stream || handler != BHID_Stream)
            return E_FAIL;
        return m_stream->QueryInterface(id, out);
    }
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN kind, LPWSTR* out) override
    {
        *out = nullptr;
        if (kind != SIGDN_FILESYSPATH || !m_path)
            return E_FAIL;
        const size_t bytes = (wcslen(m_path) + 1) * sizeof(wchar_t);
        *out = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
        memcpy(*out, m_path, bytes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF mask, SFGAOF* attributes) override
    {
        *attributes = m_attributes & mask;
        return m_unreadable ? E_FAIL : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }

private:
    ChosenItem(const wchar_t* path, DeviceStream* stream, SFGAOF attributes, bool unreadable = false)
            : m_path(path), m_stream(stream), m_attributes(attributes), m_unreadable(unreadable)
    {}
    const wchar_t* m_path;
    DeviceStream* m_stream;
    SFGAOF m_attributes;
    bool m_unreadable;
};

class ChosenItems : public IShellItemArray {
public:
    explicit ChosenItems(std::vector<ChosenItem> items) : m_items(std::move(items)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPropertyStore(GETPROPERTYSTOREFLAGS, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPropertyDescriptionList(REFPROPERTYKEY, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributes(SIATTRIBFLAGS, SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override
    {
        *count = static_cast<DWORD>(m_items.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetItemAt(DWORD index, IShellItem** item) override
    {
        *item = index < m_items.size() ? &m_items[index] : nullptr;
        return *item ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE EnumItems(IEnumShellItems**) override { return E_NOTIMPL; }

private:
    std::vector<ChosenItem> m_items;
};

std::string Photo(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

std::vector<std::wstring> Paths(const LStringArray& list)
{
    std::vector<std::wstring> paths;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        paths.push_back(list.GetAt(i));
    return paths;
}

class ItemImportTest : public ScratchFolderTest {
protected:
    ImportJob Job(IShellItemArray* items, const wchar_t* destination)
    {
        ImportJob job;
        job.items = items;
        job.result = &m_paths;
        wcscpy_s(job.destination, PathOf(destination).c_str());
        return job;
    }
    LStringArray m_paths;
};

TEST_F(ItemImportTest, FilesPassThroughAndDeviceStreamsAreCopiedUnderTheirLastNameComponent)
{
    const std::string photo = Photo(20000); // three blocks, the last one short
    DeviceStream camera(L"DCIM\\..\\photo.jpg", photo);
    camera.pendingAtRead = 1;
    ChosenItems items(
            {ChosenItem::File(L"C:\\pictures\\a.png"), ChosenItem::Unreadable(), ChosenItem::Device(&camera)});
    ImportJob job = Job(&items, L"new\\imports");
    EXPECT_EQ(20000u, MeasureImport(job));
    RecordingTaskContext task;
    ASSERT_EQ(0, RunItemImport(task, job));

    const std::wstring copy = PathOf(L"new\\imports\\photo.jpg");
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\pictures\\a.png", copy}), Paths(m_paths));
    EXPECT_EQ(photo, ReadWholeFile(copy));
    EXPECT_EQ(20000u, job.copiedBytes);
    ASSERT_FALSE(task.progress.empty());
    EXPECT_DOUBLE_EQ(1.0, task.progress.back());
    EXPECT_EQ(std::vector<std::wstring>{L"Importing: photo.jpg"}, task.statuses);
    EXPECT_EQ(1u, camera.References()); // the bound stream was released again
}

TEST_F(ItemImportTest, FailuresStopsAndUnusableNames)
{
    struct Case {
        const char* what;
        const wchar_t* name;
        int failAtRead;
        int stopAfterChecks;
        int expected;
        bool listed;     // the copy's path joins the list
        size_t fileSize; // bytes on disk afterwards, or npos for no file
    };
    const size_t none = std::string::npos;
    const Case cases[] = {
            {"read error keeps the partial copy listed", L"clip.mov", 1, -1, 0, true, 8192},
            {"stop before the first item", L"clip.mov", -1, 0, 1, false, none},
            {"stop between blocks keeps what was copied", L"clip.mov", -1, 2, 1, false, 8192},
            {"a name of only parent steps is skipped", L"..", -1, -1, 0, false, none},
            {"an empty name is skipped", L"", -1, -1, 0, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceStream stream(c.name, Photo(20000));
        stream.failAtRead = c.failAtRead;
        ChosenItems items({ChosenItem::Device(&stream)});
        m_paths.DeleteAll();
        ImportJob job = Job(&items, L"out");
        MeasureImport(job);
        RecordingTaskContext task(c.stopAfterChecks);
        EXPECT_EQ(c.expected, RunItemImport(task, job));
        const std::wstring copy = PathOf(L"out\\clip.mov");
        EXPECT_EQ(c.listed ? std::vector<std::wstring>{copy} : std::vector<std::wstring>{}, Paths(m_paths));
        const DWORD attributes = GetFileAttributesW(copy.c_str());
        if (c.fileSize == none)
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, attributes);
        else
            EXPECT_EQ(c.fileSize, ReadWholeFile(copy).size());
        DeleteFileW(copy.c_str());
    }
}

TEST_F(ItemImportTest, OnlyFilesNeedNoBytesCopied)
{
    ChosenItems items({ChosenItem::File(L"C:\\a.png"), ChosenItem::File(L"C:\\b.png")});
    ImportJob job = Job(&items, L"never");
    EXPECT_EQ(0u, MeasureImport(job));
    RecordingTaskContext task;
    EXPECT_EQ(0, RunItemImport(task, job));
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\a.png", L"C:\\b.png"}), Paths(m_paths));
    EXPECT_TRUE(task.statuses.empty());
}

} // namespace
