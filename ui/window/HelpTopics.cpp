#include "ui/window/HelpTopics.h"

namespace {
LHelpTopicOpener g_opener = nullptr;
}

LHelpTopicOpener InstallHelpTopicOpener(LHelpTopicOpener opener)
{
    LHelpTopicOpener previous = g_opener;
    g_opener = opener;
    return previous;
}

void OpenHelpTopic(const wchar_t* topic)
{
    if (g_opener)
        g_opener(topic);
}

namespace {
LKnowledgeBaseOpener g_articleOpener = nullptr;
}

LKnowledgeBaseOpener InstallKnowledgeBaseOpener(LKnowledgeBaseOpener opener)
{
    LKnowledgeBaseOpener previous = g_articleOpener;
    g_articleOpener = opener;
    return previous;
}

void OpenKnowledgeBaseArticle(int article)
{
    if (g_articleOpener)
        g_articleOpener(article);
}
