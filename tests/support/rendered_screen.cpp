/*
 * Hands a terminal's received bytes to an external rendering script, with the terminal's size and
 * any resizes as arguments, and collects what it prints, one row per newline-ended line.
 */
#include "support/rendered_screen.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

std::vector<std::string> RenderedScreen(const TerminalSession& session) {
  return RenderedScreen(session.Screen(), session.Setup().columns, session.Setup().rows, session.Resizes());
}

std::vector<std::string> RenderedScreen(const std::string& bytes, unsigned short columns, unsigned short rows,
                                        const std::vector<ScreenResize>& resizes) {
  // The bytes reach the script through a temporary file used as its standard input; failing to
  // create that file aborts the test run.
  char path[] = "/tmp/egyptian-screen-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  std::ofstream(path, std::ios::binary) << bytes;
  std::string command = std::string(EGYPTIAN_PYTHON3) + " " + EGYPTIAN_RENDER_SCREEN + " " + std::to_string(columns) +
                        " " + std::to_string(rows);
  for (const ScreenResize& resize : resizes) {
    // Each resize is passed as offset:columns, where the offset is how many screen bytes had
    // arrived when the resize happened.
    command += " " + std::to_string(resize.offset) + ":" + std::to_string(resize.columns);
  }
  command += std::string(" < ") + path;
  std::vector<std::string> screen;
  FILE* shown = popen(command.c_str(), "r");
  if (shown != nullptr) {
    std::string row;
    for (int c; (c = std::fgetc(shown)) != EOF;) {
      if (c != '\n') {
        row += static_cast<char>(c);
        continue;
      }
      screen.push_back(row);
      row.clear();
    }
    // A failing script yields no rows at all rather than a partial screen, and characters after
    // the last newline never become a row.
    if (pclose(shown) != 0) screen.clear();
  }
  std::remove(path);
  return screen;
}
