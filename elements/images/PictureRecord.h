#pragma once
// The picture of an image record in a project file: the bytes of a PNG file in one raw chunk. Reading
// checks the size in the PNG header before anything is decoded, so a file never makes the element
// allocate a picture above kMaxImageElementPixels.
class ChunkHeader;
class LImage;

// Decodes the chunk's PNG into out; false, out empty, for anything but a whole PNG of an allowed size.
// The input is left at the end of the chunk.
bool ReadPictureChunk(ChunkHeader& header, LImage& out);
