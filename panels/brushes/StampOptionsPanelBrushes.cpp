// The stamp options panel's brush lists: brushes added from pictures and .abr files, the list file
// written by "Create Brush", and the hand-back of every brush to the caller.
#include "panels/brushes/StampOptionsPanel.h"

#include "elements/brushes/AbrImport.h"
#include "elements/brushes/BrushListFile.h"
#include "foundation/files/LFile.h"
#include "foundation/system/FaultHooks.h"
#include "foundation/text/LString.h"
#include "foundation/threads/LTaskContext.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/ScopedProgressDialog.h"

#include <new>

namespace {

bool BrowseWithFileDialog(HWND owner, wchar_t* path, const wchar_t* title, const wchar_t* filter,
                          const wchar_t* extension)
{
    wchar_t folder[MAX_PATH] = {};
    path[0] = 0;
    return LFile::BrowseReadFilePath(extension, owner, path, title, folder, filter, nullptr);
}

StampFileChooser g_stampFileChooser = BrowseWithFileDialog;

// Passes everything on to the task, keeps the last error text for the failure record, and maps the
// progress of a step into its part of the whole.
class ErrorKeepingTask : public LTaskContext {
public:
    // quiet: errors are kept but not passed on (the caller shows its own message).
    explicit ErrorKeepingTask(LTaskContext* inner, bool quiet = false) : m_inner(inner), m_quiet(quiet) {}

    bool IsStopRequested() override { return m_inner && m_inner->IsStopRequested(); }
    LWaitResult Sleep(DWORD milliseconds) override
    {
        if (m_inner)
            return m_inner->Sleep(milliseconds);
        ::Sleep(milliseconds);
        return LWaitDone;
    }
    LWaitResult Wait(HANDLE handle, DWORD milliseconds) override
    {
        if (m_inner)
            return m_inner->Wait(handle, milliseconds);
        return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0 ? LWaitDone : LWaitTimedOut;
    }
    LWaitResult WaitAny(LHandleSet& set, DWORD milliseconds) override
    {
        if (m_inner)
            return m_inner->WaitAny(set, milliseconds);
        const DWORD result = WaitForMultipleObjects(set.count, set.handles, FALSE, milliseconds);
        return result < WAIT_OBJECT_0 + set.count ? LWaitDone : LWaitTimedOut;
    }
    void ReportError(const wchar_t* text) override
    {
        m_lastError.Assign(text ? text : L"");
        if (m_inner && !m_quiet)
            m_inner->ReportError(text);
    }
    void SetStatusText(const wchar_t* text, int level) override
    {
        if (m_inner)
            m_inner->SetStatusText(text, level);
    }
    void SetProgress(double fraction) override
    {
        if (m_inner)
            m_inner->SetProgress(m_base + m_span * fraction);
    }
    // Progress of the steps that follow runs from base to base + span.
    void SetRange(double base, double span)
    {
        m_base = base;
        m_span = span;
    }

    const wchar_t* LastError() const { return m_lastError.Text() ? m_lastError.Text() : L""; }

private:
    LTaskContext* m_inner;
    bool m_quiet;
    LString m_lastError;
    double m_base = 0.0;
    double m_span = 1.0;
};

CustomBrushStyle* LastNode(CustomBrushStyle* list)
{
    while (list && list->next)
        list = list->next;
    return list;
}

} // namespace

void SetStampFileChooserForTesting(StampFileChooser chooser)
{
    g_stampFileChooser = chooser ? chooser : BrowseWithFileDialog;
}

void StampOptionsPanel::BrowseStampPicture()
{
    StoreStyle();
    wchar_t path[MAX_PATH] = {};
    HWND root = m_window ? GetAncestor(m_window, GA_ROOT) : nullptr;
    if (!g_stampFileChooser(root, path, L"Select a Brush Stamp Image",
                            L"Image Files\0*.png;*.bmp;*.jpg;*.jpeg;*.gif;*.tif;*.tiff\0All Files\0*.*\0\0", L"png")) {
        RecordLastFailure(L"createBrushImage", L"LFile::BrowseReadFilePath cancelled");
        return;
    }
    m_updating = true;
    m_edited.SetUseColorFlag(true);
    SetChecked(kUseStrokeColourCheck, false);
    LoadStampPicture(path);
    m_updating = false;
}

bool StampOptionsPanel::LoadStampPicture(const wchar_t* path)
{
    HWND root = m_window ? GetAncestor(m_window, GA_ROOT) : nullptr;
    LImage picture;
    int loaded = 0;
    {
        ScopedProgressDialog progress(root, L"Loading Image File");
        ErrorKeepingTask quiet(&progress, true);
        loaded = LImage::Load(&quiet, picture, path, 3000);
    }
    auto* style = loaded && picture.IsValid() ? new (std::nothrow) CustomBrushStyle : nullptr;
    if (style) {
        style->SetUseColorFlag(true);
        if (!style->SetStampImage(picture)) {
            delete style;
            style = nullptr;
        }
    }
    if (!style) {
        ShowErrorMessage(root,
                         L"Unable to load selected image file, please ensure it is in one of the following formats: "
                         L"bmp, jpg, gif, png, tif.",
                         L"Image Loading Failed");
        RecordLastFailure(L"createBrushImage", L"LImage::Load failed");
        return false;
    }
    style->SetStampPaint(m_strokePaint);
    style->next = m_added;
    m_added = style;
    AddThumbnail(style);
    SelectBrush(style);
    IncrementUsageCounter(L"createBrushImage");
    return true;
}

void StampOptionsPanel::BrowseBrushPack()
{
    wchar_t path[MAX_PATH] = {};
    HWND root = m_window ? GetAncestor(m_window, GA_ROOT) : nullptr;
    if (!g_stampFileChooser(root, path, L"Select a Brush file", L"Brush File\0*.abr\0\0", L"abr")) {
        RecordLastFailure(L"loadBrshPk", L"LFile::BrowseReadFilePath cancelled");
        return;
    }
    ScopedProgressDialog progress(root, L"Loading Brush File...");
    LoadBrushPack(path, &progress);
}

int StampOptionsPanel::LoadBrushPack(const wchar_t* path, LTaskContext* task)
{
    ErrorKeepingTask keeping(task);
    keeping.SetStatusText(L"Reading Brushes", 0);
    keeping.SetProgress(0.0);
    keeping.SetRange(0.0, 0.8);
    AbrReader reader;
    const int read = ImportAbrFile(path, &keeping, reader);
    if (read != 0) {
        RecordLastFailure(L"loadBrshPk", read == 1 ? L"User cancelled" : keeping.LastError());
        return read;
    }
    keeping.SetRange(0.0, 1.0);
    keeping.SetProgress(0.8);
    keeping.SetStatusText(L"Converting Brushes to Quorvel format", 0);
    keeping.SetRange(0.8, 0.1);
    CustomBrushStyle* converted = nullptr;
    ConvertAbrBrushes(reader, &keeping, converted);
    keeping.SetRange(0.0, 1.0);
    keeping.SetProgress(0.9);

    int count = 0;
    for (const CustomBrushStyle* node = converted; node; node = node->next)
        ++count;
    CustomBrushStyle* tail = LastNode(m_added);
    int number = 0;
    while (converted) {
        CustomBrushStyle* brush = converted;
        converted = brush->next;
        brush->next = nullptr;
        ++number;
        keeping.SetStatusTextF(0, L"Adding Brush #%d to List out of %d", number, count);
        keeping.SetProgress(0.9 + 0.1 * number / count);
        LImage thumbnail;
        if (!MakeBrushThumbnail(*brush, thumbnail)) {
            delete brush;
            continue;
        }
        if (tail)
            tail->next = brush;
        else
            m_added = brush;
        tail = brush;
        AddThumbnail(brush);
    }
    if (count == 0)
        keeping.SetProgress(1.0);
    IncrementUsageCounter(L"loadBrshPk");
    return 0;
}

int StampOptionsPanel::WriteBrushList(const wchar_t* path)
{
    StoreStyle();
    m_selectedIndex = PositionOf(m_selected);
    // The two lists are written as one: the stock list's last node points at the added brushes while
    // the file is written.
    CustomBrushStyle* stockTail = LastNode(m_stock);
    CustomBrushStyle* head = m_stock ? m_stock : m_added;
    if (stockTail)
        stockTail->next = m_added;
    const int written = WriteBrushListFile(path, nullptr, head);
    if (stockTail)
        stockTail->next = nullptr;
    return written;
}

CustomBrushStyle* StampOptionsPanel::TakeBrushLists()
{
    StoreStyle();
    CustomBrushStyle* stockTail = LastNode(m_stock);
    CustomBrushStyle* head = m_stock ? m_stock : m_added;
    if (stockTail)
        stockTail->next = m_added;
    m_stock = m_added = nullptr;
    m_selected = nullptr;
    // The thumbnails stay on screen but point at nothing any more.
    for (CustomBrushStyle*& brush : m_thumbnailBrushes)
        brush = nullptr;
    return head;
}
