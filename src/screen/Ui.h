// Ui: the three things every interactive piece works with, passed together:
// the text screen, the console (keys, speaker, terminal) and the window stack.
#pragma once

#include "screen/Console.h"
#include "screen/TextScreen.h"
#include "screen/Window.h"

namespace kestrel {

struct Ui {
  TextScreen& screen;
  Console& console;
  WindowStack& windows;
};

}  // namespace kestrel
