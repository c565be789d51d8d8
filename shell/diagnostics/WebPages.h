// The maker's web addresses and the one way the program opens a page. Every host comes from the
// table in WebPages.cpp, every page is opened over HTTPS, and every opening passes through one
// installable function (the shell's default verb by default), so tests record addresses and no
// browser starts.
#pragma once

enum class MakerSite {
    Main,     // the maker's main site
    Second,   // the maker's second site (knowledge base, plain pages)
    Help,     // online help
    Referral, // the referral service of installations
    Versions, // the version server
    Reports,  // the problem-report page
};

// The host name of a site, such as "www.example.com".
const wchar_t* MakerSiteHost(MakerSite site);

// Fixed pages of the product and the maker (full addresses).
const wchar_t* ProductHomePage();
const wchar_t* ProductSupportPage();
const wchar_t* ProductForumPage();
const wchar_t* MakerGraphicsCatalogPage();
const wchar_t* MakerFacebookPage();
const wchar_t* MakerTwitterPage();
// The problem-report page without query.
const wchar_t* ProblemReportPage();
// The product's web address as shown on the splash ("www.example.com").
const wchar_t* ProductWebAddressText();

// True for "https://<host>/..." where host is one of the table's hosts (case-insensitive).
bool IsMakerHttpsAddress(const wchar_t* address);

// Opens an address through the installed opener; empty addresses are ignored.
void OpenWebAddress(const wchar_t* address);
using WebPageOpener = void (*)(const wchar_t* address);
// Installs the opener; null puts the shell's default verb back. Returns the one installed before.
WebPageOpener SetWebPageOpener(WebPageOpener opener);
