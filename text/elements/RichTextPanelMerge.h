#pragma once
// The rich-text record with the tool panels' settings taken over, as the panel host builds it.
#include "elements/commands/ElementPanelHost.h"
#include "text/elements/RichTextProperties.h"

void MergePanelsIntoRecord(ElementPanelHost& host, const RichTextProperties& record, RichTextProperties& out);
