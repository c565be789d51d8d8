#pragma once
// Names of the GDI+ native objects that the drawing wrappers hold, without the whole GDI+ header.
// The wrappers call GDI+ only through its flat interface.
namespace Gdiplus {
class GpBrush;
class GpSolidFill;
class GpLineGradient;
class GpPathGradient;
class GpTexture;
class GpPen;
class GpPath;
class GpRegion;
class GpMatrix;
class GpGraphics;
class GpFont;
class GpImage;
class GpBitmap;
class GpCachedBitmap;
class GpStringFormat;
class GpImageAttributes;
} // namespace Gdiplus
