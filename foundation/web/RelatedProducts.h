// The maker's related programs that the installer offers: how many of them are still missing, and
// the size of the installer page that lists them. The rows belong to the offer; they are passed in.
#pragma once

struct RelatedProduct {
    const wchar_t* displayName;
    const wchar_t* setupFileName;
    const wchar_t* productName;      // its key below "Software\Qib Software"
    const wchar_t* installDateValue; // name of its installation-date value
    const wchar_t* categoryKey;      // "+" first: only installations under the current root count
    bool needsAdmin;                 // offered only to administrators
    const wchar_t* description;      // the line under its name where it is offered
};

// Programs of the table that are not installed, counting up to 4.
int CountMissingRelatedProducts(const RelatedProduct* rows, int count);
// Size in dialog units of the installer page "Optional Programs and Extras".
void GetRelatedProductsPanelSize(const RelatedProduct* rows, int count, int& width, int& height);
