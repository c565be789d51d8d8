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
