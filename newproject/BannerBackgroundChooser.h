// The "Background Image" panel of the banner dialog: a picture from the clipboard or from a file, fitted
// to the canvas either covering it with its own aspect ratio or stretched to the canvas size. Every change
// of source or fit tells the parent (notification 81).
#pragma once

#include "imaging/LImage.h"
#include "ui/dialogs/LChildDialog.h"

#include <cstdint>

constexpr int kChooserFileButton = 1001;
constexpr int kChooserClipboardButton = 1002;
constexpr int kChooserKeepAspect = 1003;
constexpr int kChooserMatchCanvas = 1004;
constexpr int kChooserChangedCode = 81;

class BannerBackgroundChooser : public LChildDialog {
public:
    enum class Source { None, Clipboard, File };

    BannerBackgroundChooser(uint32_t canvasWidth, uint32_t canvasHeight);
    ~BannerBackgroundChooser() override;

    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void Layout(int x, int y, int width, int height) override;
    // 49 dialog units: the button row, then the two fit radios.
    int GetPanelHeight() const;

    // The picture fitted to the canvas (made on first use, kept until the source or fit changes), or
    // null when there is none; a file that cannot be read reports why.
    LImage* GetPicture();
    // Takes the file as the source (what "Image from File..." does after its dialog).
    void UseFile(const wchar_t* path);
    Source GetSource() const { return m_source; }

    // Called with every file that loaded (the editor puts it first in its recent files); may stay null.
    static void SetFileLoadedHook(void (*hook)(const wchar_t* path));

private:
    void Browse();
    void UseClipboard();
    void DropPicture();
    void Notify();
    bool ReadSource(LImage& picture);

    Source m_source = Source::None;
    wchar_t m_path[260] = {};
    uint32_t m_canvasWidth;
    uint32_t m_canvasHeight;
    LImage m_picture;
    bool m_keepAspect = true;
};
