// The windows behind the document model's prompts (DocumentPrompts.h): the low-disk-space prompt, the
// system save dialog, two-answer questions, the save-failed message box, the out-of-memory question
// and the progress window of a save. InstallDocumentPromptWindows puts them in place at start-up.
#pragma once

struct DocumentPrompts;

// The shell's table; it lives for the whole run.
const DocumentPrompts& DocumentPromptWindows();
// Installs the shell's table into the document model; returns the table installed before.
const DocumentPrompts* InstallDocumentPromptWindows();
