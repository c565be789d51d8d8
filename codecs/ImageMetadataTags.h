// The Exif tags of an image's metadata, and the writer InstallImageFileCodecs installs behind
// LImageMetadata::WriteToFile.
#pragma once

struct ExifTag;
class LImageMetadata;

// The tags in ascending order: "XPAUTHOR" as Artist (315, UTF-8) and XPAuthor (0x9C9D, UTF-16LE),
// "XPCOMMENT" as XPComment (0x9C9C), "SOFTWARE" (305), "PROCESSINGSOFTWARE" (11), "COPYRIGHT" (33432),
// then the numbered tags (which replace a named one of the same number; sub-IFD pointers are skipped).
// Null when there are none.
ExifTag* BuildExifTagsFromMetadata(const LImageMetadata& metadata);
// Builds the tags and writes them into the file (WriteImageMetadata).
bool WriteImageMetadataToFile(const LImageMetadata& metadata, const wchar_t* path);
