// The like/dislike survey: scheduled as a task that starts the program with "-surveysched", shown as the
// two-page wizard "Rate Quorvel", and its optional comment sent as a report.
#pragma once

#include <windows.h>

class LString;

// Schedules the task "LikeSurvey" (Windows Vista or later, with the installed program folder known):
// 45 seconds from now when soon (and "Software" "ShowSurveyNow" is set), else in two days.
void ScheduleLikeSurvey(bool soon);
// Deletes the task and, unless the uninstaller is running, runs the survey: "Yes" opens the like-it
// page, "No" asks for a comment (sent when longer than 10 characters), and leaving the first page
// without either brings the survey back at the next exit ("ShowSurvey"). True when the user asked to
// have the program run again now.
bool RunLikeSurvey();
// The survey's wizard itself (the feedback seams' real one).
int RunSurveyWizard(bool askNextTime, LString& comment);
// Posts the comment as a "COMMENT" report to the maker's report endpoint; nothing is said on failure.
void SendCommentReport(const wchar_t* comment);
// The form text of that report, UTF-16 (the post sends it as UTF-8).
void BuildCommentReport(const wchar_t* comment, LString& form);

// Item ids of the wizard's pages.
constexpr int kSurveyTextItem = 111;
constexpr int kSurveyCommentItem = 120;
constexpr int kSurveyNoteItem = 121;
