#include "text/elements/RichTextPanelMerge.h"

void MergePanelsIntoRecord(ElementPanelHost& host, const RichTextProperties& record, RichTextProperties& out)
{
    out = record;
    host.MergeRichTextPanels(record, out);
}
