#include "ui/skin/SkinnedControls.h"

// Placeholders until the skinned check boxes, combo boxes, sliders, spin pairs, scroll bars, tab
// controls, size grips, tree views and list views land; this file is replaced by them. Until then
// those controls keep the system's look.

void SkinCheckOrRadio(LWindow*, HWND)
{}

void SkinDropListCombo(LWindow*, HWND)
{}

void SkinComboBox(LWindow*, HWND)
{}

void SkinTrackbar(LWindow*, HWND)
{}

void SkinMultiLineEdit(LWindow*, HWND)
{}

void SkinSpinPair(LWindow*, HWND)
{}

void SkinScrollBarControl(LWindow*, HWND)
{}

void SkinTabControl(LWindow*, HWND)
{}

void SkinSizeGrip(LWindow*, HWND)
{}

void SkinTreeView(LWindow*, HWND)
{}

void SkinListView(LWindow*, HWND)
{}
