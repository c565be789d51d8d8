#include "foundation/web/RelatedProducts.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"

namespace {

const int kMostCounted = 4;

} // namespace

int CountMissingRelatedProducts(const RelatedProduct* rows, int count)
{
    int missing = 0;
    bool admin = false;
    bool adminAsked = false;
    for (int i = 0; rows && i < count && missing < kMostCounted; ++i) {
        const RelatedProduct& row = rows[i];
        if (row.needsAdmin) {
            if (!adminAsked) {
                admin = IsCurrentUserAdmin();
                adminAsked = true;
            }
            if (!admin)
                continue;
        }
        bool currentRootOnly = row.categoryKey && row.categoryKey[0] == L'+';
        if (!IsProductInstalled(row.productName, currentRootOnly))
            ++missing;
    }
    return missing;
}

void GetRelatedProductsPanelSize(const RelatedProduct* rows, int count, int& width, int& height)
{
    width = IsWindowsVistaOrLater() ? 325 : 325 + 22;
    height = CountMissingRelatedProducts(rows, count) == kMostCounted ? 202 : 167;
}
