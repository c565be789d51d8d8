#pragma once
// Records of selected elements shown in and taken from the tool panels, and the pen records that
// shapes become when they are converted into paths.
#include "elements/commands/ElementPanelHost.h"

// Loads the record into the panel of its kind, then shows each effect panel the record has a setting
// for (drop shadow, inner glow, outer glow, bevel and emboss) with that setting and hides the others.
// A line has no effects: all four effect panels are hidden.
void ShowPropertiesInPanels(ElementPanelHost& host, const RectangleProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const EllipseProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const PenProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const LineProperties& record);

// The record with the panels' settings taken over, as the host builds it.
void MergePanelsIntoRecord(ElementPanelHost& host, const RectangleProperties& record, RectangleProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const EllipseProperties& record, EllipseProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const LineProperties& record, LineProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const PenProperties& record, PenProperties& out);

// The pen record a shape converts into: the shape's stroke width and paint, its fill when it has one,
// its drop shadow and bevel, and every erase stroke. Glows are not carried over. The ellipse layout
// serves ellipses, circles, polygons and triangles.
void PenRecordFromShape(const RectangleProperties& shape, PenProperties& pen);
void PenRecordFromShape(const EllipseProperties& shape, PenProperties& pen);
