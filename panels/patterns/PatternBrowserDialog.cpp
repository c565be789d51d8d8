#include "panels/patterns/PatternBrowserDialog.h"

#include "document/records/PaintValue.h"
#include "document/records/PatternLibrary.h"
#include "foundation/files/AppFolders.h"
#include "ui/filedialogs/ImageFileBrowse.h"
#include "imaging/LImage.h"
#include "panels/patterns/BuiltInPatterns.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/dialogs/ScopedProgressDialog.h"
#include "ui/window/HelpTopics.h"

PatternBrowserDialog::PatternBrowserDialog() : LChildDialog(false, false)
{}

PatternBrowserDialog::~PatternBrowserDialog()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

void PatternBrowserDialog::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kPatternListId, L"LPC", WS_CHILD | WS_VISIBLE | WS_VSCROLL, WS_EX_CLIENTEDGE);
    m_list.Configure(PatternBrowserList::kTileCells | PatternBrowserList::kSquareCells, CharWidthsToPixels(10.667f),
                     CharHeightsToPixels(4.92f), kPatternListId);
    // The first browser of the process fills the list; later ones show what is there.
    if (GetPatternLibrary().GetCount() == 0)
        LoadBuiltInPatterns();
    m_list.AttachToDialogItem(this, kPatternListId);
    CreateLabel(L"Load your own image:", kPatternLabelId);
    CreatePushButton(L"Browse...", kPatternBrowseId);
    m_created = true;
}

void PatternBrowserDialog::OnCommand(WPARAM wparam, int)
{
    switch (LOWORD(wparam)) {
    case kPatternListId:
        if (LImage* image = GetSelectedPatternImage())
            NotifyParent(kPatternChosenCode, reinterpret_cast<WPARAM>(image), 0);
        return;
    case kPatternBrowseId:
        Browse();
        return;
    default:
        return;
    }
}

void PatternBrowserDialog::ShowHelp()
{
    OpenHelpTopic(L"colorpicker");
}

void PatternBrowserDialog::Layout(int x, int y, int width, int height)
{
    if (!m_window)
        return;
    const int margin = DialogUnitsToPixelsX(7);
    const int top = DialogUnitsToPixelsY(7);
    const int listHeight = height - DialogUnitsToPixelsY(2 * 7 + 12 + 4);
    MoveItem(kPatternListId, x + margin, y + top, width - 2 * margin, listHeight > 0 ? listHeight : 0);
    const int rowTop = y + top + (listHeight > 0 ? listHeight : 0) + DialogUnitsToPixelsY(4);
    const int rowHeight = DialogUnitsToPixelsY(14);
    const int buttonWidth = GetTextButtonWidth(L"Browse...");
    MoveItem(kPatternBrowseId, x + width - margin - buttonWidth, rowTop, buttonWidth, rowHeight);
    const int labelHeight = DialogUnitsToPixelsY(8);
    MoveItem(kPatternLabelId, x + margin, rowTop + (rowHeight - labelHeight) / 2, width - 3 * margin - buttonWidth,
             labelHeight);
    m_list.UpdateScrollBars();
}

int PatternBrowserDialog::GetHeight() const
{
    return CharHeightsToPixels(23.07f);
}

void PatternBrowserDialog::SelectPattern(const PaintValue& paint)
{
    PatternLibrary& library = GetPatternLibrary();
    int index = 0;
    for (PatternEntry* entry = library.GetFirst(); entry; entry = entry->next, ++index)
        if (paint.pattern && &entry->image == paint.pattern) {
            m_list.Select(index);
            return;
        }
}

bool PatternBrowserDialog::LoadPatternFile(const wchar_t* path)
{
    LImage image;
    bool loaded = false;
    {
        ScopedProgressDialog progress(GetAncestor(m_window, GA_ROOT), L"Loading Image");
        progress.BeginMarquee();
        progress.SetStatusText(L"Loading image into the Pattern Browser", 1);
        loaded = path && LImage::LoadFile(path, image) != 0 && image.IsValid();
    }
    if (!loaded) {
        ShowErrorMessage(GetAncestor(m_window, GA_ROOT),
                         L"This file appears to be corrupted or incompatible. Please try a different image.",
                         L"Unable to load image");
        return false;
    }
    return m_list.AddUserImage(image);
}

void PatternBrowserDialog::Browse()
{
    wchar_t folder[MAX_PATH] = {};
    GetPicturesFolder(folder);
    wchar_t file[MAX_PATH] = {};
    if (BrowseImageFileToOpen(m_window, L"", L"Select a Pattern", folder, file))
        LoadPatternFile(file);
}
