#include "ui/window/ImageRecordList.h"

#include <mutex>
#include <vector>

namespace {

std::mutex& ImageRecordLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<LImageRecord*>& ImageRecords()
{
    static std::vector<LImageRecord*> records;
    return records;
}

} // namespace

bool AddImageRecord(LImageRecord* record)
{
    if (!record)
        return false;
    std::lock_guard<std::mutex> guard(ImageRecordLock());
    ImageRecords().push_back(record);
    return true;
}

size_t ImageRecordCount()
{
    std::lock_guard<std::mutex> guard(ImageRecordLock());
    return ImageRecords().size();
}

void FreeImageRecordList()
{
    std::vector<LImageRecord*> taken;
    {
        std::lock_guard<std::mutex> guard(ImageRecordLock());
        taken.swap(ImageRecords());
    }
    for (LImageRecord* record : taken) {
        record->image.Free();
        delete record;
    }
}
