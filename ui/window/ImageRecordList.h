// The process-wide list of records that each hold an image (pictures shared by windows for the whole
// run); the program frees the list once at shutdown.
#pragma once

#include "imaging/LImage.h"

struct LImageRecord {
    LImage image;
};

// Appends the record to the list, which owns it from now on; false (record untouched) for null.
bool AddImageRecord(LImageRecord* record);
// Number of records in the list.
size_t ImageRecordCount();
// Deletes every record of the list, releasing its image first; the list is then empty.
void FreeImageRecordList();
