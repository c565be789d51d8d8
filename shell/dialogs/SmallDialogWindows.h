// The windows of the small shell dialogs: the e-mail dialog ("Email Image") and the content-expand
// dialog ("conexpdlg"), both built from the program's dialog resources. Each refuses a bad entry
// with a balloon at its field and stays open.
#pragma once

#include "panels/EmailImageDialog.h"
#include "shell/dialogs/DialogChecks.h"
#include "ui/window/LDialog.h"

#include <cstdint>
#include <string>

// The "Email Image" dialog (resource 72): address (edit 101), subject (103), body (105) and the
// attachment's format (radios 112 to 115, from its base, which also opens the "Email Settings" dialog
// from button 118).
class EmailShareDialog : public EmailImageDialog {
public:
    void OnInitDialog() override;
    // An empty address is refused at its field; otherwise the body takes the product's credit line.
    bool OnOK() override;
    void ShowHelp() override;

    const std::wstring& Address() const { return m_address; }
    const std::wstring& Subject() const { return m_subject; }
    const std::wstring& Body() const { return m_body; }

private:
    std::wstring ItemText(int id) const;

    std::wstring m_address;
    std::wstring m_subject;
    std::wstring m_body;
};

// The content-expand dialog: an amount of pixels for a width (edit 103, with 104 and 105) or a height
// (edit 106, with 107), from 0 to the largest allowed amount.
class ContentExpandDialog : public LDialog {
public:
    ContentExpandDialog(const wchar_t* title, const wchar_t* label, bool heightMode);

    bool Run(HWND owner) { return RunModalTemplate(owner, L"conexpdlg"); }
    void SetAmount(int32_t amount) { m_amount = amount; }
    void SetMaximum(int32_t maximum) { m_maximum = maximum; }

    void OnInitDialog() override;
    bool OnOK() override;
    void ShowHelp() override;

    int32_t Amount() const { return m_amount; }
    int32_t Maximum() const { return m_maximum; }
    bool HeightMode() const { return m_heightMode; }
    int CheckedItem() const { return m_heightMode ? 106 : 103; }

private:
    std::wstring m_title;
    std::wstring m_label;
    bool m_heightMode;
    int32_t m_maximum = kContentExpandMaximum;
    int32_t m_amount = 0;
};
