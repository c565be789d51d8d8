#include "text/elements/TextBevelPass.h"

#include <atomic>

namespace {

// Read by preview threads while the user-interface thread may install it.
std::atomic<TextBevelPass> g_textBevelPass{nullptr};

} // namespace

TextBevelPass SetTextBevelPass(TextBevelPass pass)
{
    return g_textBevelPass.exchange(pass);
}

TextBevelPass GetTextBevelPass()
{
    return g_textBevelPass.load();
}
