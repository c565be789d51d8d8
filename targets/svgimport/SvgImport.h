#pragma once
// The entry of SVG import: the program's own SVG rebuilt as layers and elements, any other SVG file read
// by the SVG reader and its shapes made elements of the request's project, on the caller's thread inside
// the caller's progress.
class LTaskContext;
struct SvgImportRequest;

// The largest width and height of a project made from an SVG file.
constexpr int kSvgImportMaxDimension = 10000;

// Imports the file the request names into the request's project: the background becomes opaque
// white and the canvas takes the document's size, without undo records. A file of the program's own
// dialect (its namespace on the root) comes back as its layers and elements (SvgOwnDocument.h); any
// other file is read by the SVG reader, the view box's corner becomes the canvas origin and every shape
// becomes elements of the first layer. result: 0 done, 1 stopped through the task, 2 failed, or the
// reader's own non-zero code. A file whose XML is not well formed (cut or damaged) fails with a message
// that names it, through the task, and the request's errorShown set; so does a document (or view box)
// wider or taller than 10000. A size that is not a positive number fails silently, as does a request
// without a project. Progress (general files only): the reading fills the first half, the shapes the
// second.
void ImportSvgFile(SvgImportRequest& request, int* result, LTaskContext* task);
