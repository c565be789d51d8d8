// EditablePath: the one stored form of a vector outline. A singly linked list of anchors with the
// canvas size its coordinates refer to, optional tablet pressure, and a cached GDI+ outline that
// AddPoint keeps in step while a stroke is drawn live. The geometry that reads it (segments, GDI+
// paths, bounds, hit tests) lives in EditablePathGeometry.cpp.
#pragma once

#include "document/paths/PathPoint.h"
#include "graphics/LGdipPath.h"

#include <cstdint>

class LTaskContext;

// Anchor records copied out of a path into one block (see EditablePath::CopyPointsToArray).
class PathArray {
public:
    PathPoint* data = nullptr; // owned
    uint32_t count = 0;
    uint32_t capacity = 0;

    PathArray() = default;
    PathArray(const PathArray&) = delete;
    PathArray& operator=(const PathArray&) = delete;
    ~PathArray();

    // Makes room for n entries (at least twice the old capacity when it grows); false when the block
    // cannot be had, the array then unchanged.
    bool Reserve(uint32_t n);
};

class EditablePath {
public:
    EditablePath* next = nullptr; // the next path when paths are held in a list
    LGdipPath outline;            // cached outline; only AddPoint with update cache touches it
    uint32_t referenceWidth = 0;
    uint32_t referenceHeight = 0;
    LList points;                        // of PathPoint, owned, in drawing order
    PressureSamples* pressure = nullptr; // owned, null without a tablet
    // Kept for the editing tools and copied with the path; never stored in a project.
    int32_t editIndex = -1;
    uint8_t editFlags[3] = {0, 0, 0};
    LPointF editPoint = {-1.0f, -1.0f};
    uint32_t editValue = 0;
    // The canvas's reflection of a drag drawn with a mirror axis (never set on ordinary paths).
    uint8_t mirroredCopy = 0;
    // The brush random seed the canvas used for a freehand stroke (copied with the path, never stored).
    uint32_t strokeSeed = 0;

    // Empty; when anchors is given the path takes its anchors over and leaves that list empty.
    EditablePath(uint32_t width, uint32_t height, LList* anchors = nullptr);
    // The anchors and fields of other, with an empty cached outline.
    EditablePath(const EditablePath& other);
    EditablePath& operator=(const EditablePath& other);
    ~EditablePath();

    // Copies the reference size, editing fields, every anchor and the pressure samples; the cached
    // outline stays as it was.
    void Assign(const EditablePath& other);

    PathPoint* First() const { return static_cast<PathPoint*>(points.head); }
    PathPoint* Last() const { return static_cast<PathPoint*>(points.tail); }
    uint32_t GetPointCount() const { return points.GetCount(); }

    // Takes ownership of the anchor (null is ignored). With dropDuplicate an anchor equal to the last
    // one is freed instead. With updateCache the cached outline is extended by one cubic, or rebuilt
    // while the path has at most two anchors or the outline is empty.
    void AddPoint(PathPoint* anchor, bool dropDuplicate, bool updateCache);
    // Frees the last anchor (if any) and appends this one; null is ignored.
    void ReplaceLastPoint(PathPoint* anchor);
    // Frees the anchor at index; pressure samples after it move down. An index past the end changes
    // nothing.
    void RemovePointAt(uint32_t index);
    // Links the anchor after the given one, or at the front when after is null.
    void InsertPointAfter(PathPoint* anchor, PathPoint* after);
    // Links the anchor after the one at index; false (anchor not taken) when index is not below the
    // count.
    bool InsertPointAt(PathPoint* anchor, uint32_t index);
    // Null when index is negative or not below the count.
    PathPoint* GetPointAt(int32_t index) const;
    // The anchor at index, or the last one when the index is not below the count.
    PathPoint* GetPointAtOrLast(int32_t index) const;
    void ClearPoints();

    struct Neighbours {
        PathPoint* previous = nullptr;
        int32_t previousIndex = -1;
        PathPoint* following = nullptr;
        int32_t followingIndex = -1;
    };
    // The anchors before and after anchor. With wrap, on a closed figure whose last anchor repeats the
    // first exactly, a missing neighbour is taken across the closing point.
    Neighbours FindNeighbours(const PathPoint* anchor, bool wrap) const;
    // At least two anchors and the first and last positions within 0.01.
    bool IsClosed() const;
    // Replaces the pressure samples by a copy of the values.
    void SetPressureSamples(const int32_t* values, uint32_t count, int32_t maximum);

    // Empties list, then fills it with copies of the anchors (a copy that cannot be had is left out).
    void CopyPointList(LList& list) const;
    // Copies the anchors into consecutive entries; a path without anchors leaves the array as it was.
    // False when the block cannot be had.
    bool CopyPointsToArray(PathArray& array) const;
    // Moves every anchor to the end of destination as a new figure; this path ends empty.
    bool MovePointsTo(EditablePath& destination);
    // Appends anchors made from segments; withEnd adds one at the end of the last segment.
    void AppendSegments(const BezierPath& segments, bool withEnd);

    // Scales every anchor to a new reference size. A reference width or height of 0 changes nothing.
    void Rescale(uint32_t width, uint32_t height);
    // Rotates every point about (cx, cy); positive degrees turn clockwise on the canvas.
    void Rotate(float degrees, float cx, float cy);
    // Makes the anchor at index the first; a closed path stays closed.
    void RotateStart(uint32_t index);

    // Geometry (EditablePathGeometry.cpp).

    // The segment list: n anchors give n - 1 segments, one anchor one degenerate segment.
    void GetSegments(BezierPath& out) const;
    // Fills path with the drawn segments; false when nothing was added.
    bool BuildGdipPath(LGdipPath& path) const;
    // A new GDI+ path (alternate fill) with every segment, moves included, as one connected outline;
    // null when memory runs out.
    LGdipPath* MakeOutlinePath() const;
    // Bounds of the flattened outline; a straight horizontal or vertical path takes the box of its
    // segment ends grown by half the stroke width.
    LRectF GetBounds(float strokeWidth) const;
    // Rewrites the control points from cubics in power form; positions and kinds stay.
    void SetFromPolynomialSegments(const PowerSegment* first);
    bool ContainsPoint(LPointF point) const;
    // Whether this path lies inside outer: every anchor inside its fill, or with outline every point
    // of this path's slightly shrunk flattened outline.
    bool IsInside(const EditablePath& outer, bool outline) const;
    // Whether other touches this path from outside.
    bool TouchesFromOutside(const EditablePath& other) const;
    // Whether every anchor of other (on a closed other, all but its repeated last one) matches this
    // path's anchors within 0.001, in order or in reverse order, starting anywhere and wrapping round
    // a closed path (EditablePathSameOutline.cpp).
    bool SameOutline(const EditablePath& other) const;

private:
    void RelinkTail();
};

// The cubic segments of a chain of anchors (n anchors give n - 1 segments, one anchor a segment
// collapsed onto it); the segment into an anchor of non-zero kind is a move (kind 0).
void SegmentsFromAnchors(const PathPoint* first, BezierPath& out);

// Resets path and adds the cubics of an anchor array (an edit tool's copy of a path's anchors).
void AddPointArrayToGdipPath(LGdipPath& path, const PathPoint* anchors, uint32_t count);

// Destroys paths held through a pointer or linked through their next field; null is ignored.
void DeleteEditablePath(EditablePath* path);
void DeleteEditablePathList(EditablePath* head);

// The figures read out of one GDI+ path.
class PathFigureSet {
public:
    EditablePath* figures = nullptr; // owned, linked through next, in the reverse of their order
    LGdipPath path;
    int32_t referenceWidth = 0;
    int32_t referenceHeight = 0;

    PathFigureSet() = default;
    PathFigureSet(const PathFigureSet&) = delete;
    PathFigureSet& operator=(const PathFigureSet&) = delete;
    ~PathFigureSet() { DeleteEditablePathList(figures); }

    // Reads the figures of path into the list: 0 when done, 1 when the task asked to stop after a
    // closed figure (the figures read so far stay).
    int ReadFigures(LTaskContext& task);
};
