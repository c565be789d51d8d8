#pragma once
// Lists of names the PDF writer keeps (resource names, font names): a chain of nodes from LMalloc, in
// the order the names came, each name at most 259 bytes and its terminator. A name is listed once.
#include <cstdint>

struct PdfNameNode {
    PdfNameNode* next;
    char name[260];
};

// next null; the name's first 259 bytes (null counts as empty), always terminated.
void InitPdfNameNode(PdfNameNode& node, const char* name);

// Whether the list holds the name (compared as InitPdfNameNode would store it).
bool IsPdfNameListed(const PdfNameNode* head, const char* name);

// Appends a node for the name unless the name is listed already. False, with the list unchanged, when
// the name was listed or the node could not be allocated.
bool AddPdfName(PdfNameNode*& head, const char* name);

// Frees every node; head becomes null.
void FreePdfNameList(PdfNameNode*& head);
