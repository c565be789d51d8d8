// The launcher of the maker's other programs: "Qib Software Suite", a tab per category, three featured
// tasks picked at random and a list of programs with their tasks. A task runs the installed program or
// installs it first; a program's name opens its page; the search box searches the maker's site. The
// installer, the program start and the mail account go through installable functions (tests put doubles
// in); the mail account's stand-in finds none.
#pragma once

#include "shell/launcher/SuiteCatalogue.h"
#include "ui/controls/LScrollPanel.h"
#include "ui/window/LDialog.h"

#include <windows.h>

#include <string>
#include <vector>

struct SuiteProgramEntry {
    const SuiteProgram* program = nullptr;
    bool installed = false;
    std::vector<const SuiteTask*> tasks;
    RECT row = {};
    RECT button = {};
    bool hovered = false;
    bool pressed = false;
};

// The entries of both panes for a category: every task row under its program (this program's own rows
// only in standalone mode), and min(3, rows) distinct rows at random as featured tasks.
struct SuitePanes {
    std::vector<SuiteProgramEntry> programs;
    std::vector<SuiteProgramEntry> featured; // one task each
    void Fill(const wchar_t* category, bool standalone);
};

// Runs a task (an empty text for the program's own button): records the use, installs the program
// when it is missing and starts it.
void RunSuiteTask(HWND owner, const SuiteProgramEntry& entry, const wchar_t* category, const wchar_t* taskText);
// "/<web name>/index.html?ref=qibsuite" over HTTPS on the main site ("+" names) or the second site.
void OpenProgramPage(const SuiteProgram& program);
// The site search for the keywords; false (nothing opened) for empty keywords.
bool OpenSuiteSearch(const wchar_t* keywords);

struct SuiteLaunchFunctions {
    // Installs the program: 0 done, 1 cancelled, 2 failed. By default the window "Install Program" runs
    // its installer.
    int (*install)(HWND owner, const SuiteProgram& program) = nullptr;
    // Starts the installed program; by default RunInstalledSuiteProgram.
    bool (*run)(const SuiteProgram& program) = nullptr;
    // The e-mail address of the default mail account (empty when none); the stand-in finds none.
    void (*mailAddress)(wchar_t* out, int capacity) = nullptr;
    // Shows an error message.
    void (*error)(HWND owner, const wchar_t* text) = nullptr;
};
// Starts the program's executable (found in the maker's program folders, FindProgramExecutable) shown
// normally and waits up to 20 s for it to become idle; false when it is not found, does not start or
// does not become idle.
bool RunInstalledSuiteProgram(const SuiteProgram& program);

// Null entries stand for the defaults; returns the table used before.
SuiteLaunchFunctions SetSuiteLaunchFunctions(const SuiteLaunchFunctions* functions);

class SuiteLauncherDialog;

// One pane of entries drawn by the dialog: the program list, which scrolls when its programs do not fit,
// or the featured tasks. Entries' rectangles are kept in content coordinates (the top of the list at 0).
class SuitePaneWindow : public LScrollPanel {
public:
    SuitePaneWindow(SuiteLauncherDialog& dialog, bool featured) : m_dialog(dialog), m_featured(featured) {}
    // Lays the entries out and draws those in view; the program list reports its full height.
    void DrawContent(LGraphics& graphics, int& contentHeight, int& contentWidth, bool measureOnly) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    // The entry under the client point, or -1.
    int EntryAt(int x, int y, bool* onButton) const;

private:
    std::vector<SuiteProgramEntry>& Entries() const;
    SuiteLauncherDialog& m_dialog;
    bool m_featured;
    int m_pressed = -1;
};

class SuiteLauncherDialog : public LDialog {
public:
    explicit SuiteLauncherDialog(const wchar_t* category);
    ~SuiteLauncherDialog() override;

    // Runs modally; without a parent the dialog stands alone and lists this program's rows too.
    bool Show(HWND parent);

    void OnInitDialog() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnDestroy() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    bool OnOK() override;
    void ShowHelp() override;

    // The panes' clicks: code 1 runs the entry's task, any other opens the program's page.
    void OnPaneClick(int code, const SuiteProgramEntry& entry);
    void SelectCategory(const wchar_t* category);
    const wchar_t* Category() const { return m_category; }
    SuitePanes& Panes() { return m_panes; }
    SuitePaneWindow& ProgramList() { return m_listPane; }
    // The picture of a command button (search, more software, newsletter, the maker's page), or null.
    HBITMAP CommandPicture(int id) const;
    bool IsStandalone() const { return m_standalone; }

    static constexpr size_t kCommandButtonCount = 4;

private:
    void LayoutPanes();
    void DrawCommandButton(const DRAWITEMSTRUCT& item);

    wchar_t m_category[260] = {};
    bool m_standalone = false;
    time_t m_opened = 0;
    HWND m_chain = nullptr;
    std::vector<const wchar_t*> m_tabs;
    SuitePanes m_panes;
    SuitePaneWindow m_featuredPane;
    SuitePaneWindow m_listPane;
    const SuiteProgramEntry* m_launchEntry = nullptr;
    std::wstring m_launchTask;
    HBITMAP m_pictures[kCommandButtonCount] = {};
};

// The launcher with the category selected (empty: the remembered one), over the parent (from Help) or
// standing alone ("-suite").
void ShowLauncher(HWND parent, const wchar_t* category);
// Replaces what ShowLauncher does (tests that reach it record instead of running the modal dialog);
// null restores the dialog. Returns the function used before.
using SuiteLauncherShowFunction = void (*)(HWND parent, const wchar_t* category);
SuiteLauncherShowFunction SetSuiteLauncherShowForTesting(SuiteLauncherShowFunction show);
// The dialog while it is open (tests).
SuiteLauncherDialog* CurrentSuiteLauncher();
