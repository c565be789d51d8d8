// Laying a rectangle of a project image into the canvas's view image at the zoom: nearest pixels from
// zoom 1 up (every pixel shows as a square), bilinear below it. Straight alpha is laid over what the
// view holds. Rows are cut into bands on the parallel loop's workers.
#pragma once

class LImage;

// Lays the source rectangle that starts at (sourceX, sourceY) (canvas pixels, fractions allowed) into
// the w x h view pixels from (x, y), one view pixel being 1 / zoom canvas pixels. Both images are
// format 0; pixels outside the source are left as the view has them. False for unusable images.
bool LayImageIntoView(LImage& source, double sourceX, double sourceY, double zoom, LImage& view, int x, int y, int w,
                      int h);
