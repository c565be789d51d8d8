#pragma once
// Watermarks and picture frames take a new canvas size through their own records, which the image
// kinds above the document model keep. When a design is fitted to a new size, the fit hands them to
// the refit the image kinds install at start-up; without one they are left as they are.
class Element;

// Sets a watermark's canvas size (placing it again) or a frame's display size to width x height.
using CanvasSizeRefit = void (*)(Element& element, float width, float height);

// Installs refit (null: none); the previous one is answered so that tests can put it back.
CanvasSizeRefit SetCanvasSizeRefit(CanvasSizeRefit refit);
// Hands the element to the installed refit; nothing without one.
void RefitToCanvasSize(Element& element, float width, float height);
