#include "panels/strokes/PenOptionsPanel.h"

#include "document/records/PaintValue.h"
#include "elements/freehand/StrokeEditTool.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/system/SystemInfo.h"
#include "tools/ColourPanelAccess.h"
#include "ui/window/MenuPictures.h"

#include <typeinfo>

namespace {

constexpr StrokePanelTraits kPenTraits{L"Pen", L"pen", 1, false, false, true};

constexpr int kPictureButtonPixels = 45;
constexpr int kPenRowUnits = 15;
constexpr int kPenGapUnits = 4;

constexpr const wchar_t* kPenBlendModeNames[] = {L"None",    L"Multiply",   L"Color Burn",   L"Screen", L"Add",
                                                 L"Overlay", L"Soft Light", L"Linear Light", L"Color",  L"Dodge"};

struct PenMenuItem {
    int command;
    const wchar_t* text;
};

constexpr PenMenuItem kJoinItems[] = {
        {kPenJoinMitered, L"Mitered"}, {kPenJoinRound, L"Round"}, {kPenJoinBeveled, L"Beveled"}};
constexpr PenMenuItem kPenTypeItems[] = {
        {kPenTypePlain, L"Plain"}, {kPenTypeCalligraphy1, L"Calligraphy 1"}, {kPenTypeCalligraphy2, L"Calligraphy 2"}};
constexpr PenMenuItem kLineStyleItems[] = {{kPenLineSolid, L"Solid"},
                                           {kPenLineSolid + 1, L"Dash"},
                                           {kPenLineSolid + 2, L"Dot"},
                                           {kPenLineSolid + 3, L"Dash Dot"},
                                           {kPenLineDashDotDot, L"Dash Dot Dot"}};

// A paint that shows: a pattern, a gradient or a colour that is not fully transparent.
bool PenFillShows(const PaintValue& paint)
{
    return paint.IsPattern() || paint.IsGradient() || paint.alpha != 0;
}

} // namespace

int PenJoinPicture(int32_t joinStyle)
{
    switch (joinStyle) {
    case 0:
        return 2337;
    case 1:
        return 2336;
    default:
        return 2338;
    }
}

int PenTypePicture(int32_t penType)
{
    switch (penType) {
    case kPenCalligraphy1:
        return 2298;
    case kPenCalligraphy2:
        return 2299;
    default:
        return 2297;
    }
}

int PenLineStylePicture(int32_t lineStyle)
{
    constexpr int kPictures[] = {2318, 2319, 2322, 2326, 2327};
    return lineStyle >= 0 && lineStyle < 5 ? kPictures[lineStyle] : kPictures[0];
}

PenOptionsPanel::PenOptionsPanel(HWND notify, ColourPanelAccess* colour)
        : StrokeOptionsPanel(kPenPanelId, L"Pen Options", kPenTraits, notify, colour)
{
    PenProperties defaults;
    SetInitialValues(defaults.width, defaults.smoothing, defaults.stroke.colour, defaults.stroke.alpha);
    m_penType = defaults.penType;
    m_joinStyle = defaults.lineJoin;
    m_lineStyle = defaults.lineStyle;
    m_blendMode = defaults.blendMode;
}

bool PenOptionsPanel::BlendRowShown() const
{
    return m_blendRowAdded && ShownForSelection() && m_blendApplies;
}

void PenOptionsPanel::CopyChangedSetting(PenProperties& record) const
{
    switch (ChangedSetting()) {
    case Setting::Size:
        record.width = Size();
        return;
    case Setting::Smoothing:
        record.smoothing = Smoothing();
        return;
    case Setting::Density: {
        PaintValue paint = CurrentStrokePaint();
        paint.colour = Colour();
        paint.alpha = Alpha();
        record.SetStrokePaint(paint);
        return;
    }
    case Setting::LineEditing:
        record.lineEditing = LineEditing() ? 1 : 0;
        return;
    default:
        break;
    }
    const int32_t changed = LastChanged();
    if (changed >= kPenJoinMitered && changed <= kPenJoinBeveled)
        record.lineJoin = m_joinStyle;
    else if (changed >= kPenTypePlain && changed <= kPenTypeCalligraphy2)
        record.penType = m_penType;
    else if (changed >= kPenLineSolid && changed <= kPenLineDashDotDot)
        record.lineStyle = m_lineStyle;
    else if (changed == kPenBlendList)
        record.blendMode = m_blendMode;
}

PenProperties PenOptionsPanel::GetProperties(const PenProperties* source) const
{
    if (source) {
        PenProperties copy = *source;
        CopyChangedSetting(copy);
        return copy;
    }
    PenProperties record;
    record.width = Size();
    record.penType = m_penType;
    record.smoothing = Smoothing();
    record.lineJoin = m_joinStyle;
    PaintValue stroke = CurrentStrokePaint();
    stroke.alpha = GetDensityAlpha();
    record.SetStrokePaint(stroke);
    if (m_penType == kPenShapeOutline)
        record.lineStyle = m_lineStyle;
    if (BlendRowShown())
        record.blendMode = m_blendMode;
    if (ColourPanelAccess* colour = ColourPanel()) {
        const PaintValue fill = colour->GetFillPaint();
        record.SetFillPaint(fill.alpha != 0 ? &fill : nullptr);
    }
    record.lineEditing = 0;
    return record;
}

void PenOptionsPanel::LoadProperties(const PenProperties& record)
{
    // The stroke paint goes to the colour panel whole (a gradient stays a gradient).
    const float width = record.width < 1.0f ? 1.0f : record.width;
    LoadCommonValues(width, record.smoothing, record.stroke, record.lineEditing, nullptr);
    if (ColourPanelAccess* colour = ColourPanel()) {
        if (record.fill) {
            colour->SetFillPaint(*record.fill);
        } else {
            PaintValue none = PaintValue::FromColour(LColor{colour->GetFillPaint().colour, 0});
            colour->SetFillPaint(none);
        }
    }
    m_penType = record.penType;
    m_joinStyle = record.lineJoin;
    if (record.penType == kPenShapeOutline)
        m_lineStyle = record.lineStyle;
    if (BlendRowShown()) {
        m_blendMode = record.blendMode;
        if (Handle()) {
            m_updating = 1;
            SetComboSel(kPenBlendList, m_blendMode);
            m_updating = 0;
        }
    }
    ShowPictures();
    ApplyScroll();
    UpdateContentHeight();
}

void PenOptionsPanel::SetShownForSelection(bool shown)
{
    if (!shown && m_penType == kPenShapeOutline)
        m_penType = m_lastMenuPenType;
    StrokeOptionsPanel::SetShownForSelection(shown);
    ShowPictures();
}

void PenOptionsPanel::SetPenType(int32_t type)
{
    m_penType = type;
    m_lastMenuPenType = type;
}

void PenOptionsPanel::Choose(int command)
{
    if (command >= kPenJoinMitered && command <= kPenJoinBeveled) {
        constexpr int32_t kJoins[] = {0, 2, 1}; // mitered, round, beveled
        m_joinStyle = kJoins[command - kPenJoinMitered];
    } else if (command >= kPenTypePlain && command <= kPenTypeCalligraphy2) {
        constexpr int32_t kTypes[] = {kPenPlain, kPenCalligraphy2, kPenCalligraphy1}; // "Calligraphy 1" is type 2
        SetPenType(kTypes[command - kPenTypePlain]);
    } else if (command >= kPenLineSolid && command <= kPenLineDashDotDot) {
        m_lineStyle = command - kPenLineSolid;
    } else if (command == kPenBlendList) {
        const int chosen = Handle() ? GetComboSel(kPenBlendList) : -1;
        if (chosen < 0)
            return;
        m_blendMode = chosen;
    } else {
        return;
    }
    SetLastChanged(command);
    ShowPictures();
    Send(kStrokeNoticeApply, 0, 0);
    if (command >= kPenTypePlain && command <= kPenTypeCalligraphy2)
        Send(kStrokeNoticePenType, static_cast<WPARAM>(m_penType), 0);
}

bool PenOptionsPanel::OnMemberCommand(int command)
{
    switch (command) {
    case kPenJoinButton:
    case kPenTypeButton:
    case kPenLineStyleButton:
        OpenMenu(command);
        return true;
    case kPenBlendChosen:
        if (!m_updating)
            Choose(kPenBlendList);
        return true;
    default:
        break;
    }
    if ((command >= kPenJoinMitered && command <= kPenTypeCalligraphy2) ||
        (command >= kPenLineSolid && command <= kPenLineDashDotDot)) {
        Choose(command);
        return true;
    }
    return false;
}

void PenOptionsPanel::OpenMenu(int button)
{
    const PenMenuItem* items = kJoinItems;
    int count = 3;
    int (*picture)(int32_t) = PenJoinPicture;
    int32_t firstValue = 0;
    if (button == kPenTypeButton) {
        items = kPenTypeItems;
        picture = PenTypePicture;
    } else if (button == kPenLineStyleButton) {
        items = kLineStyleItems;
        count = 5;
        picture = PenLineStylePicture;
    }
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    // Laid over the menu's background: the menu copies its pictures as they are.
    LMenuPicture pictures[5];
    for (int i = 0; i < count; ++i) {
        // The item's picture is the one its choice puts on the button.
        int32_t value = firstValue + i;
        if (button == kPenJoinButton)
            value = i == 0 ? 0 : i == 1 ? 2 : 1;
        else if (button == kPenTypeButton)
            value = i == 0 ? kPenPlain : i == 1 ? kPenCalligraphy2 : kPenCalligraphy1;
        pictures[i].LoadById(picture(value));
        MENUITEMINFOW item = {};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STRING | (pictures[i].bitmap ? MIIM_BITMAP : 0);
        item.wID = static_cast<UINT>(items[i].command);
        item.dwTypeData = const_cast<wchar_t*>(items[i].text);
        item.hbmpItem = pictures[i].bitmap;
        InsertMenuItemW(menu, static_cast<UINT>(i), TRUE, &item);
    }
    if (GetFeatureFlag(L"Aj0h"))
        TrackPopupMenuBelowItem(menu, button);
    else
        TrackPopupMenuAtCursor(menu);
    DestroyMenu(menu);
}

void PenOptionsPanel::AddBlendModeRow()
{
    if (m_blendRowAdded)
        return;
    m_blendRowAdded = 1;
    CreateBlendRow();
    UpdateContentHeight();
}

void PenOptionsPanel::CreateBlendRow()
{
    if (!Handle() || !m_blendRowAdded || Item(kPenBlendList))
        return;
    m_updating = 1;
    CreateLabel(L"Blend Mode:", kPenBlendLabel);
    CreateComboBox(kPenBlendList);
    for (const wchar_t* name : kPenBlendModeNames)
        AddComboString(kPenBlendList, name);
    SetComboSel(kPenBlendList, m_blendMode);
    MapItemNotification(kPenBlendList, kPenBlendChosen, CBN_SELCHANGE);
    m_updating = 0;
}

void PenOptionsPanel::PrepareExtraRows()
{
    CreateBlendRow();
    HWND tips = nullptr;
    // Push buttons that show a picture (Wine's buttons take it as an icon).
    const DWORD picture = IsRunningOnWine() ? BS_ICON : BS_BITMAP;
    for (int button : {kPenJoinButton, kPenTypeButton, kPenLineStyleButton})
        CreateButton(L"", WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | picture, false, button);
    CreateItemTooltip(tips, kPenJoinButton, L"Select the method used to join each segment of the stroke");
    CreateItemTooltip(tips, kPenTypeButton, L"Select the type of pen that you wish to use");
    ShowPictures();
}

void PenOptionsPanel::ShowPictures()
{
    if (!Handle() || !Item(kPenJoinButton))
        return;
    SetItemBitmapResource(kPenJoinButton, PenJoinPicture(m_joinStyle));
    SetItemBitmapResource(kPenTypeButton, PenTypePicture(m_penType));
    SetItemBitmapResource(kPenLineStyleButton, PenLineStylePicture(m_lineStyle));
    const bool outline = m_penType == kPenShapeOutline;
    HideItem(kPenTypeButton, outline);
    HideItem(kPenLineStyleButton, !outline);
}

void PenOptionsPanel::LayoutRowsAfterDensity(int x, int& y, int width)
{
    const bool shown = BlendRowShown() && Item(kPenBlendList);
    if (Item(kPenBlendList)) {
        HideItem(kPenBlendLabel, !shown);
        HideItem(kPenBlendList, !shown);
    }
    if (!shown)
        return;
    const int row = DialogUnitsToPixelsY(kPenRowUnits);
    const int labelWidth = GetTextWidthInWindowFont(Handle(), L"Blend Mode:") + 4;
    MoveItem(kPenBlendLabel, x, y, labelWidth, row);
    MoveComboItem(kPenBlendList, x + labelWidth, y, width - labelWidth, row * 8);
    y += row + DialogUnitsToPixelsY(kPenGapUnits);
}

void PenOptionsPanel::LayoutRowsAfterCheckBox(int x, int& y, int width)
{
    const int gap = DialogUnitsToPixelsY(kPenGapUnits);
    MoveItem(kPenJoinButton, x, y, width, kPictureButtonPixels);
    y += kPictureButtonPixels + gap;
    const int shown = m_penType == kPenShapeOutline ? kPenLineStyleButton : kPenTypeButton;
    MoveItem(shown, x, y, width, kPictureButtonPixels);
    y += kPictureButtonPixels + gap;
}

int PenOptionsPanel::ExtraRowsHeight() const
{
    const int gap = DialogUnitsToPixelsY(kPenGapUnits);
    int height = 2 * (kPictureButtonPixels + gap);
    if (BlendRowShown())
        height += DialogUnitsToPixelsY(kPenRowUnits) + gap;
    return height;
}

void PenOptionsPanel::ApplyToEditTool(Tool* tool)
{
    auto* stroke = dynamic_cast<StrokeEditTool*>(tool);
    if (!stroke)
        return;
    stroke->SetPointEditMode(LineEditing());
    if (!LineEditing())
        stroke->selectedAnchor = -1;
    stroke->strokeWidth = static_cast<uint32_t>(RoundFloat(Size()));
    stroke->stroke = CurrentStrokePaint();
    stroke->lineJoin = m_joinStyle;
    if (m_penType == kPenShapeOutline)
        stroke->lineStyle = m_lineStyle;
    if (ColourPanelAccess* colour = ColourPanel()) {
        stroke->fill = colour->GetFillPaint();
        stroke->SetFillOutline(PenFillShows(stroke->fill) ? &stroke->anchors : nullptr);
    }
    // Closed outlines (stars, bubbles, poly lines, converted shapes) take a blend mode.
    const uint8_t applies = stroke->closedOutline ? 1 : 0;
    if (m_blendRowAdded && applies != m_blendApplies) {
        m_blendApplies = applies;
        ApplyScroll();
        UpdateContentHeight();
    }
}

bool PenOptionsPanel::BuildStrokeRecord(FreehandProperties& out, const FreehandProperties* current) const
{
    auto* pen = dynamic_cast<PenProperties*>(&out);
    if (!pen)
        return false;
    const auto* source = dynamic_cast<const PenProperties*>(current);
    *pen = GetProperties(source);
    return true;
}

bool PenOptionsPanel::LoadStrokeRecord(const FreehandProperties& record)
{
    const auto* pen = dynamic_cast<const PenProperties*>(&record);
    if (!pen)
        return false;
    LoadProperties(*pen);
    return true;
}
