#include "targets/pdf/PdfNameList.h"

#include "foundation/memory/LObjectChain.h"
#include "foundation/text/TextHelpers.h"

#include <cstring>

void InitPdfNameNode(PdfNameNode& node, const char* name)
{
    node.next = nullptr;
    CopyToBufferA(node.name, name, sizeof(node.name));
}

bool IsPdfNameListed(const PdfNameNode* head, const char* name)
{
    char stored[sizeof(PdfNameNode::name)];
    CopyToBufferA(stored, name, sizeof(stored));
    for (const PdfNameNode* node = head; node; node = node->next) {
        if (std::strcmp(node->name, stored) == 0)
            return true;
    }
    return false;
}

bool AddPdfName(PdfNameNode*& head, const char* name)
{
    if (IsPdfNameListed(head, name))
        return false;
    auto* node = static_cast<PdfNameNode*>(LMalloc(sizeof(PdfNameNode)));
    if (!node)
        return false;
    InitPdfNameNode(*node, name);
    AppendLinkedNode(head, node, &PdfNameNode::next);
    return true;
}

void FreePdfNameList(PdfNameNode*& head)
{
    FreeObjectChain(head, &PdfNameNode::next);
}
