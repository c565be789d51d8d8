// The pages of the maker's sites the program opens: maker pages, knowledge-base articles, online
// help topics, the newsletter page, and the referral data fetched at installation.
#pragma once

class LString;

// "/<name>.html" on the main site when name begins with "+" (removed), else on the second site.
void OpenMakerPage(const wchar_t* name);
// "/kb/<number>.html" on the second site.
void OpenShellKnowledgeBaseArticle(int article);
// The help address of a topic: "/help/en/quorvel/win/<topic>.html" on the help site, followed, with
// the user's consent, by the statistics query, the usage keys, days and runs.
void BuildHelpUrl(LString& out, const wchar_t* topic);
// Counts the opening in "Software" "HelpOpens" and opens the topic's page.
void OpenShellHelpTopic(const wchar_t* topic);
// The newsletter page, with the referral query.
void OpenNewsletterPage();
// Installs the help-topic and knowledge-base openers of the toolkit (F1 and dialog Help buttons).
void InstallHelpOpeners();

// Asks the referral service once (at installation): 0 done, 2 failed, or the transport's error.
// installerPath is the installer's own file when known (its age and name go into the query).
int FetchReferralData(const wchar_t* installerPath);
// "Software" "RefData" with characters above 127 written as their UTF-8 bytes; true when not empty.
bool ReadReferralData(char* out, int size);
