// CustomBrushOptionsPanel: the brush list. The working list is what the thumbnails show, in the same
// order (each thumbnail's value is its brush's position); the loaded list keeps the file's brushes.
#include "panels/brushes/CustomBrushOptionsPanel.h"

#include "elements/brushes/BrushListFile.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/FaultHooks.h"
#include "foundation/text/TextHelpers.h"
#include "panels/brushes/CustomBrushEditorDialog.h"
#include "tools/ColourPanelAccess.h"
#include "ui/dialogs/MessageDialogs.h"

#include <cmath>
#include <cwchar>
#include <new>

namespace {

constexpr DWORD kLoaderWait = 1000;

wchar_t g_panelBrushListPathForTesting[MAX_PATH] = {};
CustomBrushEditorRunner g_editorRunnerForTesting = nullptr;

CustomBrushStyle** TailOf(CustomBrushStyle*& head)
{
    CustomBrushStyle** tail = &head;
    while (*tail)
        tail = &(*tail)->next;
    return tail;
}

int CountOf(const CustomBrushStyle* head)
{
    int count = 0;
    for (; head; head = head->next)
        ++count;
    return count;
}

// Copies of every style of the list, appended to out; false when memory ran out (what was copied stays).
bool AppendCopies(const CustomBrushStyle* list, CustomBrushStyle*& out)
{
    CustomBrushStyle** tail = TailOf(out);
    for (const CustomBrushStyle* style = list; style; style = style->next) {
        auto* copy = new (std::nothrow) CustomBrushStyle(*style);
        if (!copy)
            return false;
        copy->next = nullptr;
        *tail = copy;
        tail = &copy->next;
    }
    return true;
}

} // namespace

void CustomBrushOptionsPanel::SetBrushListPathForTesting(const wchar_t* path)
{
    CopyToBufferW(g_panelBrushListPathForTesting, path ? path : L"", MAX_PATH);
}

void CustomBrushOptionsPanel::SetEditorRunnerForTesting(CustomBrushEditorRunner runner)
{
    g_editorRunnerForTesting = runner;
}

void CustomBrushOptionsPanel::BrushListPath(wchar_t* path)
{
    if (g_panelBrushListPathForTesting[0])
        CopyToBufferW(path, g_panelBrushListPathForTesting, MAX_PATH);
    else
        GetBrushListPath(path);
}

CustomBrushStyle* CustomBrushOptionsPanel::WorkingAt(int position) const
{
    if (position < 0)
        return nullptr;
    CustomBrushStyle* style = m_working;
    for (int i = 0; style && i < position; ++i)
        style = style->next;
    return style;
}

int CustomBrushOptionsPanel::ThumbnailIndexOf(int position) const
{
    for (int n = 0; n < m_brushList.GetCount(); ++n)
        if (m_brushList.GetItemValue(n) == position)
            return n;
    return -1;
}

void CustomBrushOptionsPanel::OnBrushListLoaded()
{
    // The loader's lists are taken only once its thread has ended.
    if (!m_loader.WaitForEnd(kLoaderWait))
        return;
    CustomBrushStyle* styles = nullptr;
    std::vector<std::unique_ptr<BrushThumbnail>> thumbnails;
    if (!m_loader.TakeResults(styles, thumbnails))
        return;
    FreeBrushStampList(m_loaded);
    m_loaded = styles;
    const int base = CountOf(m_working);
    const bool first = m_brushList.GetCount() == 0;
    if (m_brushList.Handle())
        for (const auto& thumbnail : thumbnails)
            m_brushList.AddItem(thumbnail->picture, base + thumbnail->position, L"");
    AppendCopies(m_loaded, m_working);
    if (first && m_brushList.GetCount() > 0) {
        const int index = ThumbnailIndexOf(m_selectedBrush);
        m_updating = 1;
        m_brushList.SelectIndex(index >= 0 ? index : 0);
        m_updating = 0;
    }
}

void CustomBrushOptionsPanel::AddBrushThumbnails(int first)
{
    if (!m_brushList.Handle())
        return;
    int position = 0;
    for (const CustomBrushStyle* style = m_working; style; style = style->next, ++position) {
        if (position < first || ThumbnailIndexOf(position) >= 0)
            continue;
        LImage picture;
        if (MakeBrushThumbnail(*style, picture))
            m_brushList.AddItem(picture, position, L"");
    }
}

bool CustomBrushOptionsPanel::SaveBrushList()
{
    wchar_t path[MAX_PATH] = {};
    BrushListPath(path);
    // Written into memory first and saved whole: a brush that cannot be written leaves the file as it was.
    return WriteBrushListFile(path, nullptr, m_working) == 0;
}

void CustomBrushOptionsPanel::ApplyPreset(const CustomBrushStyle& style, unsigned n)
{
    if (n > 9)
        return;
    wchar_t name[32];
    std::swprintf(name, 32, L"Preset_%u", n);
    int position = ReadSettingInt(L"Brush", name, -1);
    if (position < 0 || position >= m_brushList.GetCount())
        position = -1;
    if (position < 0) {
        auto* copy = new (std::nothrow) CustomBrushStyle(style);
        if (!copy)
            return;
        copy->next = nullptr;
        const int last = CountOf(m_working);
        *TailOf(m_working) = copy;
        AddBrushThumbnails(last);
        WriteSettingInt(L"Brush", name, last);
        SaveBrushList();
        AppendCopies(copy, m_loaded);
        position = last;
    }
    // The preset becomes the panel's brush, at once the first time too.
    const int index = ThumbnailIndexOf(position);
    m_updating = 1;
    if (index >= 0)
        m_brushList.SelectIndex(index);
    m_updating = 0;
    m_selectedBrush = position;
    m_settings.style = style;
    m_settings.style.next = nullptr;
    ShowSize();
}

void CustomBrushOptionsPanel::ApplySelectedBrush(int command)
{
    const int index = m_brushList.GetSelectedIndex();
    const int position = index >= 0 ? m_brushList.GetItemValue(index) : -1;
    CustomBrushStyle* chosen = WorkingAt(position);
    if (!chosen)
        return;
    int size = 0;
    if (!ReadInt(kBrushSizeEdit, size))
        size = static_cast<int>(std::lround(m_settings.GetStampWidth()));
    chosen->SetStampPaint(StrokeStylePaint());
    chosen->SetSize(size * 0.5f);
    m_settings.style = *chosen;
    m_settings.style.next = nullptr;
    m_selectedBrush = position;
    m_lastChanged = command;
    Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
    SendStyleChanged();
}

void CustomBrushOptionsPanel::EditBrushStyle(int command)
{
    if (m_editorOpen) {
        CopyToBufferW(m_lastMessage, L"Brush style editing dialog is already open.", 260);
        ShowInfoMessage(m_window, m_lastMessage, L"Edit Brush Style");
        return;
    }
    const int before = CountOf(m_working);
    StylePaint paint = StrokeStylePaint();
    int selected = m_brushList.GetSelectedIndex() >= 0 ? m_brushList.GetItemValue(m_brushList.GetSelectedIndex()) : -1;
    // The editor belongs to the panel, or to the window two levels up while the panel floats.
    HWND owner = m_window;
    if (IsFloating() && m_window && GetParent(m_window) && GetParent(GetParent(m_window)))
        owner = GetParent(GetParent(m_window));
    m_editorOpen = true;
    bool confirmed = false;
    if (g_editorRunnerForTesting) {
        confirmed = g_editorRunnerForTesting(m_window, m_working, paint, selected);
    } else {
        // The editor works on copies; whether confirmed or cancelled, the working list then becomes the
        // editor's list followed by the brushes made in it, while only a confirmation replaces the saved list.
        CustomBrushStyle* copies = nullptr;
        AppendCopies(m_working, copies);
        m_editor.reset(new (std::nothrow) CustomBrushEditorDialog(m_window));
        if (m_editor) {
            m_editor->SetBrushes(copies, paint);
            if (selected >= 0)
                m_editor->SelectStockBrush(selected);
            confirmed = m_editor->Run(owner);
            FreeBrushStampList(m_working);
            m_working = m_editor->TakeBrushLists();
            if (confirmed)
                selected = m_editor->SelectedIndex();
        }
        FreeBrushStampList(copies);
        m_editor.reset();
    }
    m_editorOpen = false;
    if (!confirmed) {
        RecordLastFailure(L"editBrush", L"User cancelled");
        return;
    }
    IncrementUsageCounter(L"editBrush");
    if (m_working) {
        FreeBrushStampList(m_loaded);
        AppendCopies(m_working, m_loaded);
        if (const CustomBrushStyle* result = WorkingAt(selected >= 0 ? selected : 0)) {
            m_settings.style = *result;
            m_settings.style.next = nullptr;
        }
        ShowSize();
        m_lastChanged = command;
        Send(kNotifyApplied, kCustomBrushPanelId, m_lastChanged);
        Send(kNotifySize, static_cast<WPARAM>(std::lround(m_settings.GetStampWidth())),
             reinterpret_cast<LPARAM>(&m_settings.style));
        Send(kNotifyChanged);
        SendStyleChanged();
    }
    if (selected >= 0) {
        AddBrushThumbnails(before);
        const int index = ThumbnailIndexOf(selected);
        m_updating = 1;
        if (index >= 0)
            m_brushList.SelectIndex(index);
        m_updating = 0;
        m_selectedBrush = selected;
    } else if (CountOf(m_working) != before) {
        AddBrushThumbnails(before);
    }
}

void CustomBrushOptionsPanel::SyncEditorSelection()
{
    if (!m_editor)
        return;
    const int position = m_editor->ResetIndex();
    if (const CustomBrushStyle* style = WorkingAt(position))
        m_editor->Panel().ReplaceSelectedStyle(*style);
}
