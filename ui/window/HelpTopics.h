// Online help. The application shell knows the help address and counts the openings; the toolkit sits
// below it and reaches it through an opener the shell installs at start-up. Until then (and in programs
// without the shell) opening a topic does nothing.
#pragma once

using LHelpTopicOpener = void (*)(const wchar_t* topic);

// Installs the shell's opener (null: none); returns the one installed before.
LHelpTopicOpener InstallHelpTopicOpener(LHelpTopicOpener opener);
// Opens the online help page of the topic.
void OpenHelpTopic(const wchar_t* topic);

// Knowledge-base articles of the online help, through an opener the shell installs likewise.
using LKnowledgeBaseOpener = void (*)(int article);
LKnowledgeBaseOpener InstallKnowledgeBaseOpener(LKnowledgeBaseOpener opener);
void OpenKnowledgeBaseArticle(int article);
