#include "newproject/NewBannerDialog.h"

#include "foundation/system/SystemInfo.h"
#include "newproject/BannerPictureFit.h"
#include "panels/patterns/BuiltInPatterns.h"
#include "ui/dialogs/MessageDialogs.h"
#include "ui/window/HelpTopics.h"

#include <commctrl.h>

namespace {

constexpr int kNbDialogResource = 76;
constexpr int kNbNameEdit = 101;
constexpr int kNbNameLabel = 102;
constexpr int kNbSizeList = 103;
constexpr int kNbSizeLabel = 104;
constexpr int kNbGroup = 105;
constexpr int kNbTransparent = 110;
constexpr int kNbColour = 112;
constexpr int kNbColourButton = 113;
constexpr int kNbGradient = 114;
constexpr int kNbPattern = 115;
constexpr int kNbImage = 116;
constexpr int kNbPlaceholder = 117;
constexpr int kNbPreviewCommand = 4001;
// The fill group's items, in the order of m_base.
constexpr int kNbFillItems[] = {kNbGroup,    kNbTransparent, kNbColour, kNbColourButton,
                                kNbGradient, kNbPattern,     kNbImage,  kNbPlaceholder};

int g_recreateBannerColourButton = -1;

int FillIndex(int id)
{
    for (int i = 0; i < static_cast<int>(sizeof(kNbFillItems) / sizeof(kNbFillItems[0])); ++i)
        if (kNbFillItems[i] == id)
            return i;
    return -1;
}

} // namespace

NewBannerDialog::NewBannerDialog(uint32_t projectWidth, uint32_t projectHeight)
        : m_imageSource(projectWidth != 0 && projectHeight != 0), m_projectWidth(projectWidth),
          m_projectHeight(projectHeight), m_swatch(115, 40), m_gradient(this, false),
          m_chooser(projectWidth, projectHeight)
{}

NewBannerDialog::~NewBannerDialog() = default;

void NewBannerDialog::SetRecreateColourButtonForTesting(int mode)
{
    g_recreateBannerColourButton = mode;
}

void NewBannerDialog::SetInitialPaint(const PaintValue& paint)
{
    m_initialPaint = paint;
    m_hasInitialPaint = true;
}

bool NewBannerDialog::Run(HWND owner)
{
    return RunModal(owner, kNbDialogResource);
}

void NewBannerDialog::ShowHelp()
{
    OpenHelpTopic(L"newbannerdlg");
}

void NewBannerDialog::RemoveRows(int firstId, int lastId, int belowY, int shift)
{
    for (int id = firstId; id <= lastId; ++id)
        DestroyItem(id);
    for (HWND child = GetWindow(Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id == IDOK || id == IDCANCEL || id == 9)
            continue;
        const LItemRect rect = GetItemRect(id);
        if (rect.y > belowY)
            MoveItemTo(id, rect.x, rect.y - shift);
    }
}

void NewBannerDialog::RecreateColourButton()
{
    // Wine does not send owner-drawn buttons the drawing the swatch relies on: a plain button shows the
    // swatch's picture instead.
    const LItemRect rect = GetItemRect(kNbColourButton);
    HWND after = GetWindow(Item(kNbColourButton), GW_HWNDPREV);
    DestroyItem(kNbColourButton);
    HWND button = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rect.x, rect.y,
                                  rect.width, rect.height, Handle(),
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNbColourButton)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (button) {
        SendMessageW(button, WM_SETFONT, SendMessageW(Handle(), WM_GETFONT, 0, 0), FALSE);
        SetWindowPos(button, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void NewBannerDialog::ResizeClient(int height)
{
    RECT window = {};
    RECT client = {};
    GetWindowRect(Handle(), &window);
    GetClientRect(Handle(), &client);
    const int frame = (window.bottom - window.top) - (client.bottom - client.top);
    SetWindowPos(Handle(), nullptr, 0, 0, window.right - window.left, height + frame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceStandardButtons(0, 0, m_clientWidth, height);
}

void NewBannerDialog::OnInitDialog()
{
    RECT client = {};
    GetClientRect(Handle(), &client);
    m_clientWidth = client.right;
    int clientHeight = client.bottom;
    const bool newBanner = !backgroundOnly && !elementFill;
    if (!newBanner) {
        SetText(elementFill ? L"Select Element Fill" : L"Select Background");
        const int shift = GetItemRect(kNbGroup).y - GetItemRect(kNbNameEdit).y;
        RemoveRows(kNbNameEdit, kNbSizeLabel, GetItemRect(kNbSizeList).y, shift);
        clientHeight -= shift;
    } else {
        AddComboStringWithData(kNbSizeList, L"Select", -1);
        for (int row = 0; row < kBannerSizeCount; ++row) {
            wchar_t text[300];
            FormatBannerSizeEntry(kBannerSizes[row], text, 300);
            AddComboStringWithData(kNbSizeList, text, row);
        }
        SetComboSel(kNbSizeList, 0);
        SendDlgItemMessageW(Handle(), kNbNameEdit, EM_LIMITTEXT, 259, 0);
    }
    if (newBanner || elementFill || !m_imageSource) {
        const int shift = GetItemRect(kNbPlaceholder).y - GetItemRect(kNbImage).y;
        const LItemRect group = GetItemRect(kNbGroup);
        RemoveRows(kNbImage, kNbImage, GetItemRect(kNbImage).y - 1, shift);
        SetItemHeight(kNbGroup, group.height - shift);
        clientHeight -= shift;
        m_imageSource = m_imageSource && !newBanner && !elementFill;
    }
    if (elementFill) {
        SetItemText(kNbGroup, L"Element Fill");
        SetItemText(kNbTransparent, L"Transparent Fill");
        SetItemText(kNbColour, L"Fill Color");
        SetItemText(kNbGradient, L"Fill Gradient");
        SetItemText(kNbPattern, L"Fill Pattern");
    }
    if (m_chosen < 0)
        m_chosen = kNbTransparent;
    SetChecked(m_chosen, true);

    const bool recreate = g_recreateBannerColourButton < 0 ? IsRunningOnWine() : g_recreateBannerColourButton != 0;
    if (recreate)
        RecreateColourButton();
    m_swatch.AddToWindow(this, kNbColourButton, nullptr, LColor{RGB(0, 0, 0), 0});

    GradientStyle gradient;
    gradient.Init(LPointF{0.0f, 0.5f}, LPointF{1.0f, 0.5f}, LColor{RGB(255, 255, 255), 255}, LColor{RGB(0, 0, 0), 255});
    for (LChildDialog* panel : {static_cast<LChildDialog*>(&m_gradient), static_cast<LChildDialog*>(&m_pattern),
                                static_cast<LChildDialog*>(&m_chooser)}) {
        if (panel == &m_chooser && !m_imageSource)
            continue;
        panel->Create(Handle());
        ShowWindow(panel->Handle(), SW_HIDE);
    }
    m_gradient.SetGradient(gradient);
    m_baseClientHeight = clientHeight;
    for (int id : kNbFillItems)
        if (Item(id))
            m_base[FillIndex(id)] = GetItemRect(id);
    HideItem(kNbPlaceholder, true);
    ResizeClient(clientHeight);

    // Room above for the tallest panel.
    RECT window = {};
    GetWindowRect(Handle(), &window);
    int top = window.top - m_pattern.GetHeight() / 2;
    if (top < 0)
        top = 0;
    SetWindowPos(Handle(), nullptr, window.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NewBannerDialog::OnAfterShow()
{
    if (m_imageSource && m_preselectImage) {
        SetChecked(m_chosen, false);
        m_chosen = kNbImage;
        SetChecked(kNbImage, true);
    } else if (m_hasInitialPaint &&
               (m_initialPaint.IsPattern() || m_initialPaint.IsGradient() || m_initialPaint.alpha != 0)) {
        SetChecked(m_chosen, false);
        m_chosen = m_initialPaint.IsGradient() ? kNbGradient : m_initialPaint.IsPattern() ? kNbPattern : kNbColour;
        SetChecked(m_chosen, true);
        SyncFillControls(&m_initialPaint);
    } else {
        return;
    }
    ArrangeFillPanels();
}

void NewBannerDialog::SyncFillControls(const PaintValue* paint)
{
    if (paint) {
        if (m_chosen == kNbGradient && paint->gradient) {
            m_gradient.SetGradient(*paint->gradient);
        } else if (m_chosen == kNbPattern && paint->pattern) {
            m_patternImage = paint->pattern;
            m_pattern.SelectPattern(*paint);
        } else if (m_chosen != kNbImage && m_chosen != kNbGradient && m_chosen != kNbPattern) {
            uint8_t alpha = paint->alpha;
            if (m_chosen == kNbTransparent)
                alpha = 0;
            else if (alpha == 0)
                alpha = 255;
            m_swatch.SetColour(kNbColourButton, paint->colour, alpha);
        }
        return;
    }
    const LColor colour = m_swatch.GetColour(kNbColourButton);
    if (m_chosen == kNbTransparent)
        m_swatch.SetAlpha(kNbColourButton, 0);
    else if (m_chosen == kNbColour && colour.alpha == 0)
        m_swatch.SetAlpha(kNbColourButton, 255);
}

void NewBannerDialog::ArrangeFillPanels()
{
    LChildDialog* panel = nullptr;
    int height = 0;
    if (m_chosen == kNbGradient) {
        panel = &m_gradient;
        height = m_gradient.GetPanelHeight();
    } else if (m_chosen == kNbPattern) {
        panel = &m_pattern;
        height = m_pattern.GetHeight();
    } else if (m_chosen == kNbImage && m_imageSource) {
        panel = &m_chooser;
        height = m_chooser.GetPanelHeight();
    }
    for (LChildDialog* each : {static_cast<LChildDialog*>(&m_gradient), static_cast<LChildDialog*>(&m_pattern),
                               static_cast<LChildDialog*>(&m_chooser)})
        if (each != panel && each->Handle())
            ShowWindow(each->Handle(), SW_HIDE);
    // The radios below the shown panel's radio move down by its height.
    for (int id : {kNbGradient, kNbPattern, kNbImage}) {
        const LItemRect& base = m_base[FillIndex(id)];
        if (Item(id))
            MoveItemTo(id, base.x, base.y + (panel && id > m_chosen ? height : 0));
    }
    const LItemRect& group = m_base[FillIndex(kNbGroup)];
    SetItemHeight(kNbGroup, group.height + (panel ? height : 0));
    if (panel && panel->Handle()) {
        const LItemRect& radio = m_base[FillIndex(m_chosen)];
        const int x = group.x + DialogUnitsToPixelsX(4);
        const int y = radio.y + radio.height + DialogUnitsToPixelsY(2);
        const int width = group.width - DialogUnitsToPixelsX(8);
        SetWindowPos(panel->Handle(), HWND_TOP, x, y, width, height, SWP_NOACTIVATE);
        panel->Layout(0, 0, width, height);
        ShowWindow(panel->Handle(), SW_SHOW);
    }
    EnableItem(kNbColourButton, panel == nullptr);
    ResizeClient(m_baseClientHeight + (panel ? height : 0));
    InvalidateRect(Handle(), nullptr, TRUE);
}

void NewBannerDialog::ChooseRadio(int id)
{
    if (id == m_chosen)
        return;
    SetChecked(m_chosen, false);
    m_chosen = id;
    SetChecked(id, true);
    SyncFillControls(nullptr);
    SendPreview();
    ArrangeFillPanels();
}

void NewBannerDialog::PickColour()
{
    if (!m_swatch.EditColour(kNbColourButton, this))
        return;
    const int radio = m_swatch.GetColour(kNbColourButton).alpha != 0 ? kNbColour : kNbTransparent;
    if (radio != m_chosen) {
        SetChecked(m_chosen, false);
        m_chosen = radio;
        SetChecked(radio, true);
        ArrangeFillPanels();
    }
    SendPreview();
}

void NewBannerDialog::SendPreview()
{
    if (!m_imageSource || !Handle())
        return;
    HWND parent = GetParent(Handle());
    if (!parent)
        parent = GetWindow(Handle(), GW_OWNER);
    PaintValue paint;
    if (parent && GetBannerPaint(paint, false))
        SendMessageW(parent, WM_APP_NOTIFY_BASE + kBannerPreviewCode, reinterpret_cast<WPARAM>(&paint), 0);
}

void NewBannerDialog::OnCommand(WPARAM wparam, int)
{
    const int id = LOWORD(wparam);
    switch (id) {
    case kNbTransparent:
    case kNbColour:
    case kNbGradient:
    case kNbPattern:
    case kNbImage:
        ChooseRadio(id);
        return;
    case kNbColourButton:
        PickColour();
        return;
    case kNbPreviewCommand:
        SendPreview();
        return;
    default:
        return;
    }
}

INT_PTR NewBannerDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_APP_NOTIFY_BASE + kPatternChosenCode) {
        if (wparam)
            m_patternImage = reinterpret_cast<LImage*>(wparam);
        SendPreview();
        return TRUE;
    }
    if (message == WM_APP_NOTIFY_BASE + kGradientChangedCode) { // also the chooser's change
        SendPreview();
        return TRUE;
    }
    if (message == WM_APP_NOTIFY_BASE + kBannerForwardedCode) {
        HWND parent = Handle() ? GetWindow(Handle(), GW_OWNER) : nullptr;
        return parent ? SendMessageW(parent, message, wparam, lparam) : 0;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

bool NewBannerDialog::GetBannerPaint(PaintValue& out, bool)
{
    switch (m_chosen) {
    case kNbTransparent:
        out = PaintValue::FromColour(LColor{RGB(255, 255, 255), 0});
        return true;
    case kNbColour:
        out = PaintValue::FromColour(m_swatch.GetColour(kNbColourButton));
        return true;
    case kNbGradient:
        out = PaintValue::FromGradient(m_gradient.Gradient());
        return true;
    case kNbPattern:
        if (!m_patternImage)
            m_patternImage = GetSelectedPatternImage();
        if (!m_patternImage)
            return false;
        out = PaintValue::FromPattern(*m_patternImage);
        return out.IsPattern();
    case kNbImage: {
        LImage* picture = m_imageSource ? m_chooser.GetPicture() : nullptr;
        if (!picture)
            return false;
        // A picture paint at offset 0, 0: the dialog keeps the picture.
        out = PaintValue();
        out.pattern = picture;
        return true;
    }
    default:
        return false;
    }
}

bool NewBannerDialog::OnOK()
{
    if (!backgroundOnly && !elementFill) {
        const int entry = GetComboSel(kNbSizeList);
        if (entry == 0) {
            ShowErrorMessage(Handle(), L"Please select a valid size for new banner ad.", L"No valid size provided.");
            return false;
        }
        const LPARAM row = entry > 0 ? GetComboItemData(kNbSizeList, entry) : -1;
        if (row < 0 || row >= kBannerSizeCount) {
            ShowItemBalloon(kNbSizeList, TTI_WARNING, L"Input Required", L"Please select project size");
            return false;
        }
        sizeRow = static_cast<int>(row);
        GetItemTextN(kNbNameEdit, name, 260);
    }
    PaintValue paint;
    if (!GetBannerPaint(paint, true)) {
        if (m_chosen == kNbImage)
            m_chooser.ShowItemBalloon(kChooserFileButton, TTI_WARNING, L"No Image Selected",
                                      L"Browse through your files for a background image.");
        return false;
    }
    return true;
}
