// The template wizard's pages of thumbnails (the project types, the template styles): a wizard page
// that owns one child, its thumbnail list, which fills the page in two columns. The pages' Help
// opens the template wizard's help topic.
#pragma once

#include "ui/dialogs/LPropertyPage.h"

class LThumbnailList;

constexpr const wchar_t* kTemplateWizardHelpTopic = L"templatedlg";

class ThumbnailPage : public LWizardPage {
public:
    ThumbnailPage() = default;
    // Deletes the thumbnail list with its items and their pictures, then the page goes.
    ~ThumbnailPage() override;
    ThumbnailPage(const ThumbnailPage&) = delete;
    ThumbnailPage& operator=(const ThumbnailPage&) = delete;

    // Creates the list over the page: items at least half the client width less 20 pixels wide with
    // 5 pixels of padding, so that two columns show.
    void OnInitDialog() override;
    // The list takes the page's width and a height of 26 character heights.
    void Layout(int x, int y, int width, int height) override;
    void ShowHelp() override;

    // The list; null before the page's window exists or when it could not be made.
    LThumbnailList* List() const { return m_list; }

private:
    LThumbnailList* m_list = nullptr;
};
