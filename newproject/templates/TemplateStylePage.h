// The template wizard's page of template styles: a thumbnail page that reads the project-type page
// (its owner) and keeps the template the user chose.
#pragma once

#include "imaging/LImage.h"
#include "newproject/templates/ThumbnailPage.h"

// The template chosen on the style page; empty until the user leaves the page with a choice.
struct ChosenTemplate {
    wchar_t name[260] = {};
    wchar_t projectPath[260] = {};
    LImage preview;
    LImage background;
    // The template's picture with the user's texts, made by the text page for the image page.
    LImage filledPreview;
    bool chosen = false;
};

class TemplateStylePage : public ThumbnailPage {
public:
    // owner: the wizard's project-type page, whose chosen type decides the templates listed.
    explicit TemplateStylePage(LWizardPage* owner) : m_owner(owner) {}

    LWizardPage* Owner() const { return m_owner; }
    const ChosenTemplate& Choice() const { return m_choice; }
    ChosenTemplate& Choice() { return m_choice; }

private:
    LWizardPage* m_owner;
    ChosenTemplate m_choice;
};
