#include "document/records/GradientOptionsDialog.h"

namespace {

const wchar_t kRadialTip[] = L"Move the gradient's center by moving the square";
const wchar_t kLinearTip[] = L"Adjust the gradient length and direction by moving the arrow endpoints";

} // namespace

GradientOptionsDialog::GradientOptionsDialog(HWND owner, bool embedded)
        : LChildDialog(false, false), m_embedded(embedded), m_strip(&m_gradient, owner), m_owner(owner)
{
    m_gradient.Init({0.0f, 0.5f}, {1.0f, 0.5f}, LColor{0x000000, 255}, LColor{0xFFFFFF, 255});
}

GradientOptionsDialog::~GradientOptionsDialog()
{
    DestroyTooltip();
    // A panel window left behind would still call into this object.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

void GradientOptionsDialog::DestroyTooltip()
{
    if (m_tooltip && IsWindow(m_tooltip))
        DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
}

void GradientOptionsDialog::OnDestroy()
{
    DestroyTooltip();
    LChildDialog::OnDestroy();
}

void GradientOptionsDialog::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kGradientPreviewId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_preview.AttachToDialogItem(this, kGradientPreviewId);
    CreateChildControl(L"", kGradientMarkerStripId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_strip.AttachToDialogItem(this, kGradientMarkerStripId);
    CreateCheckBox(L"Radial", kGradientRadialId);
    ShowGradient();
}

void GradientOptionsDialog::SetGradient(const GradientStyle& gradient)
{
    if (&gradient != &m_gradient)
        m_gradient = gradient;
    ShowGradient();
}

void GradientOptionsDialog::ShowGradient()
{
    m_preview.SetPoints(m_gradient.start, m_gradient.end);
    m_preview.SetRadial(m_gradient.radial != 0);
    m_strip.ClearSelection();
    SetChecked(kGradientRadialId, m_gradient.radial != 0);
    m_preview.Invalidate();
    m_strip.Invalidate();
    UpdateTooltip();
}

void GradientOptionsDialog::UpdateTooltip()
{
    const wchar_t* text = m_gradient.radial ? kRadialTip : kLinearTip;
    if (m_tooltip)
        UpdateTooltipText(m_tooltip, Item(kGradientPreviewId), text);
    else if (m_window)
        AddTooltip(m_tooltip, kGradientPreviewId, text);
}

int GradientOptionsDialog::GetPanelHeight() const
{
    return DialogUnitsToPixelsY(7) + CharHeightsToPixels(10.167f) + DialogUnitsToPixelsY(10) +
           3 * DialogUnitsToPixelsY(4) + 2 * DialogUnitsToPixelsY(14);
}
