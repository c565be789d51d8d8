#include "newproject/templates/ThumbnailPage.h"

#include "ui/mainwindow/LThumbnailList.h"
#include "ui/window/HelpTopics.h"

#include <new>

ThumbnailPage::~ThumbnailPage()
{
    delete m_list;
    m_list = nullptr;
}

void ThumbnailPage::OnInitDialog()
{
    LWizardPage::OnInitDialog();
    if (m_list || !m_window)
        return;
    m_list = new (std::nothrow) LThumbnailList(this);
    if (!m_list)
        return;
    if (!m_list->Create(m_window)) {
        delete m_list;
        m_list = nullptr;
        return;
    }
    RECT client = {};
    GetClientRect(m_window, &client);
    m_list->Control().SetMinimumItemWidth(client.right / 2 - 20);
    m_list->Control().SetMargin(5);
    Layout(0, 0, client.right, client.bottom);
}

void ThumbnailPage::Layout(int x, int y, int width, int)
{
    if (!m_list || !m_list->Handle())
        return;
    const int height = CharHeightsToPixels(26.0f);
    MoveWindow(m_list->Handle(), x, y, width, height, TRUE);
    m_list->Layout(x, y, width, height);
}

void ThumbnailPage::ShowHelp()
{
    OpenHelpTopic(kTemplateWizardHelpTopic);
}
