// The skinned standard controls that live in their own units. The dispatch of the dark skin
// (SkinChildControls, SkinCreatedControl) recognises a control by its window class and hands it to the
// function of its kind.
#pragma once

#include <windows.h>

class LWindow;

void SkinCheckOrRadio(LWindow* window, HWND control);
void SkinDropListCombo(LWindow* window, HWND combo);
void SkinComboBox(LWindow* window, HWND combo);
void SkinTrackbar(LWindow* window, HWND trackbar);
void SkinMultiLineEdit(LWindow* window, HWND edit);
void SkinSpinPair(LWindow* window, HWND upDown);
void SkinScrollBarControl(LWindow* window, HWND bar);
void SkinTabControl(LWindow* window, HWND tab);
void SkinSizeGrip(LWindow* window, HWND grip);
void SkinTreeView(LWindow* window, HWND tree);
void SkinListView(LWindow* window, HWND list);
