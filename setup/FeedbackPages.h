// The maker's pages that the usage feedback opens in the browser: the thanks pages (after the first
// run, in the second week after installation, after 180 and 365 days), the like-it, rating and
// suggestion pages. Each carries the product query, the usage parameters and the referral data as
// its address says; each page that shows once keeps its flag in "Settings".
#pragma once

// The maker's main web host ("Services" "ComponentWebHost", else the built-in one) and its secure
// host, into 260 characters.
void GetMakerMainHost(wchar_t* out);
void GetMakerSecureHost(wchar_t* out);
// "Software" "InstallerDomain" when it is a host name, else the main host.
void GetInstallerDomain(wchar_t* out);
// The host of the thanks page: the secure host when "Software" "RefData" holds both a referral code
// ("ref=") and a referral date ("refdate="), else the installer domain.
void GetReferralHost(wchar_t* out);

// The thanks page, once ("Settings" "Thanks"); then, while the feature "FG5h" is on, the survey may be
// scheduled (a draw on the clock).
void OpenThanksPage();
// The second-week page, once ("ThanksWeekShown"), from 7 up to 14 days after "InstallDate", never in a
// process started by the survey task or a notification.
void CheckThanksForTheWeek();
// The long-term page after 180 days and after 365 days since "InstallDateFirst" ("LongTermDays" keeps
// the day of the last one); true when it opened.
bool OpenThanksForUsingPage();
// The suggestion page, with "&suggestion=" and the text when one is given.
void OpenSuggestionPage(const wchar_t* suggestion = nullptr);
// The like-it page of the survey; it carries no mail address.
void OpenLikeItPage();
// The rating page for rating 1 (best) to 4 (worst).
void OpenRatingPage(int rating);
