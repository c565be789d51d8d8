// Link entries of ZIP archives, found in the archive's central directory: entries that Unix tools
// made from symbolic links (made by host 3, Unix, with the file type S_IFLNK in the high half of the
// external attributes) and entries that carry Windows' reparse-point attribute. The UnZip library
// writes such an entry as a plain file holding the link's target, so the archive tools refuse an
// archive with any of them whole.
#pragma once

enum class ZipLinkScan {
    NoLinks,
    HasLinks,
    // No end record, or a central directory that does not fit the file, its end record or itself.
    Unreadable,
};

// Reads the central directory (ZIP64 included) of the archive at path: the directory that ends where
// the end record (or the ZIP64 end record) begins, as the UnZip library finds it.
ZipLinkScan ScanZipForLinkEntries(const wchar_t* archivePath);
