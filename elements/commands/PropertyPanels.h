#pragma once
// Records of selected elements shown in and taken from the tool panels, and the pen records that
// shapes and filled paths become when they are converted into paths.
#include "elements/commands/ElementPanelHost.h"
#include "elements/paths/FilledPathProperties.h"

// Loads the record into the panel of its kind, then shows each effect panel the record has a setting
// for (drop shadow, inner glow, outer glow, bevel and emboss) with that setting and hides the others.
// A line has no effects: all four effect panels are hidden. Rounded rectangles use the rectangle's.
void ShowPropertiesInPanels(ElementPanelHost& host, const RectangleProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const EllipseProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const PolygonProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const TriangleProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const PenProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const CustomBrushProperties& record);
void ShowPropertiesInPanels(ElementPanelHost& host, const LineProperties& record);
// The painted strokes (brush, pencil, marker, spray, crayon) have glows only.
void ShowPropertiesInPanels(ElementPanelHost& host, const FreehandProperties& record);

// The record with the panels' settings taken over, as the host builds it. The freehand kinds' merges
// are what ApplyPanelsToFreehandStroke is handed.
void MergePanelsIntoRecord(ElementPanelHost& host, const RectangleProperties& record, RectangleProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const RoundedRectangleProperties& record,
                           RoundedRectangleProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const EllipseProperties& record, EllipseProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const PolygonProperties& record, PolygonProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const TriangleProperties& record, TriangleProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const LineProperties& record, LineProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const PenProperties& record, PenProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const BrushProperties& record, BrushProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const PencilProperties& record, PencilProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const CrayonProperties& record, CrayonProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const MarkerProperties& record, MarkerProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const SprayProperties& record, SprayProperties& out);
void MergePanelsIntoRecord(ElementPanelHost& host, const ImageProperties& record, ImageProperties& out);

// A filled-path record with its defaults whose fill is the colour panel's current fill paint.
FilledPathProperties FilledPathRecordFromColourPanel(ElementPanelHost& host);

// The pen record a shape converts into: the shape's stroke width and paint, its fill when it has one,
// its drop shadow and bevel, and every erase stroke. Glows are not carried over. The ellipse layout
// serves ellipses, circles, polygons and triangles.
void PenRecordFromShape(const RectangleProperties& shape, PenProperties& pen);
void PenRecordFromShape(const EllipseProperties& shape, PenProperties& pen);

// The pen record a filled path converts into: an outline of width 1 in transparent black, so that
// none shows, the filled path's fill paint and every erase stroke.
void PenRecordFromFilledPath(const FilledPathProperties& path, PenProperties& pen);
