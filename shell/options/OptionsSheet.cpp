// The Metadata page and the running of the Options sheet.
#include "shell/options/OptionsSheet.h"

#include "foundation/settings/LSettings.h"
#include "shell/settings/OptionSettings.h"
#include "ui/dialogs/DarkPropertySheet.h"
#include "ui/window/HelpTopics.h"

namespace {

constexpr int kOptionsGeneralPage = 80;
constexpr int kOptionsMetadataPage = 81;

struct MetadataField {
    int edit;
    const wchar_t* value;
};
constexpr MetadataField kMetadataFields[] = {
        {132, L"MetadataComment"},
        {134, L"MetadataEdited"},
        {136, L"MetadataEncoded"},
        {138, L"MetadataCopyright"},
};

} // namespace

void MetadataOptionsPage::OnInitDialog()
{
    for (const MetadataField& field : kMetadataFields) {
        wchar_t text[260] = {};
        if (field.edit == 136)
            ReadMetadataEncoded(text);
        else
            ReadSettingString(L"Settings", field.value, L"", text);
        SendMessageW(Item(field.edit), EM_LIMITTEXT, 259, 0);
        SetItemText(field.edit, text);
    }
}

bool MetadataOptionsPage::OnOK()
{
    for (const MetadataField& field : kMetadataFields) {
        wchar_t text[260] = {};
        GetItemTextN(field.edit, text, 260);
        WriteSettingString(L"Settings", field.value, text);
    }
    return true;
}

void MetadataOptionsPage::ShowHelp()
{
    OpenHelpTopic(L"optionsmetadata");
}

bool RunOptionsSheet(LPropertySheetPages& pages, HWND parent)
{
    return RunPropertySheet(parent, pages, L"Quorvel Options", kDarkSheetFlags, DarkPropertySheetCallback) == 1;
}

bool ShowOptionsDialog(HWND parent, OptionsTabletInput* tablet, const OptionsProjectFigures* figures)
{
    OptionsPage general(tablet, figures ? *figures : OptionsProjectFigures{});
    MetadataOptionsPage metadata;
    LPropertySheetPages pages;
    if (!AddPropertyPage(pages, general, kOptionsGeneralPage) ||
        !AddPropertyPage(pages, metadata, kOptionsMetadataPage)) {
        for (int i = 0; i < pages.count; ++i)
            DestroyPropertySheetPage(pages.pages[i]);
        return false;
    }
    const bool accepted = RunOptionsSheet(pages, parent);
    general.DetachNumberEdits();
    return accepted;
}
