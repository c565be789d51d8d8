#include "shell/diagnostics/Credits.h"

#include "foundation/text/LString.h"
#include "shell/startup/RuntimeCredits.h"

#include <new>

namespace {

constexpr wchar_t kSeparator[] = L"\r\n\r\n===================\r\n\r\n";

// Frees the list when the process ends.
struct CreditListHolder {
    CreditEntry* head = nullptr;
    ~CreditListHolder()
    {
        while (head) {
            CreditEntry* next = head->next;
            delete head;
            head = next;
        }
    }
};

CreditListHolder& Holder()
{
    static CreditListHolder holder;
    return holder;
}

void AppendSeparated(LString& text, const wchar_t* part)
{
    if (!part || !part[0])
        return;
    if (!text.IsEmpty())
        text.Append(kSeparator);
    text.Append(part);
}

} // namespace

void RegisterCredit(const wchar_t* terms)
{
    auto* entry = new (std::nothrow) CreditEntry{Holder().head, terms, nullptr};
    if (entry)
        Holder().head = entry;
}

CreditEntry* CreditList()
{
    return Holder().head;
}

void JoinCredits(const CreditEntry* list, LString& terms, LString& credits)
{
    for (const CreditEntry* entry = list; entry; entry = entry->next) {
        AppendSeparated(terms, entry->terms);
        AppendSeparated(credits, entry->credits);
    }
}

void RegisterRuntimeCredits()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const wchar_t* const* notices = GetRuntimeCredits();
    for (int i = 0; i < kRuntimeCreditCount; ++i)
        RegisterCredit(notices[i]);
}
