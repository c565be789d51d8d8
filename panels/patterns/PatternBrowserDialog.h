// The pattern browser: the grid of the process-wide pattern list above the label "Load your own image:"
// and the "Browse..." button. The first browser of the process lists the built-in patterns; a chosen or
// loaded pattern reaches the parent as notification 66 with the image in wParam.
#pragma once

#include "panels/patterns/PatternBrowserList.h"
#include "ui/dialogs/LChildDialog.h"

class PaintValue;

constexpr int kPatternListId = 2001;
constexpr int kPatternLabelId = 2002;
constexpr int kPatternBrowseId = 2003;
constexpr int kPatternChosenCode = 66;

class PatternBrowserDialog : public LChildDialog {
public:
    PatternBrowserDialog();
    ~PatternBrowserDialog() override;

    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void ShowHelp() override;
    void Layout(int x, int y, int width, int height) override;

    // Selects the listed pattern whose image is the paint's pattern image.
    void SelectPattern(const PaintValue& paint);
    // The browser's height inside the colour panel: 23.07 character heights.
    int GetHeight() const;
    // Loads an image file into the list under a progress window; a file that cannot be read shows
    // "This file appears to be corrupted or incompatible. Please try a different image." and changes
    // nothing. True when the image was listed (or found listed).
    bool LoadPatternFile(const wchar_t* path);
    // The Open dialog ("Select a Pattern", from the Pictures folder), then LoadPatternFile.
    void Browse();

    PatternBrowserList& List() { return m_list; }

private:
    PatternBrowserList m_list;
    bool m_created = false;
};
