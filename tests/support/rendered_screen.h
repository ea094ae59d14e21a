// What a terminal shows of the bytes a program sent it, through a terminal
// emulator (support/render_screen.py, on Debian's python3-pyte): for the
// tests of what the person at the terminal sees.
#pragma once

#include <string>
#include <vector>

#include "support/terminal_session.h"

// The rows of the session's screen, trailing blanks removed, as a terminal of
// its size (resized where the session was) shows them.
std::vector<std::string> RenderedScreen(const TerminalSession& session);

// The rows of `bytes` on a terminal of `columns` x `rows`.
std::vector<std::string> RenderedScreen(const std::string& bytes, unsigned short columns, unsigned short rows,
                                        const std::vector<ScreenResize>& resizes = {});
