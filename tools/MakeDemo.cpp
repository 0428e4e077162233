// kestrel_make_demo DIR: writes the demo installation (see
// app/DemoInstallation.h) into DIR. The repository's demo/ is made with
//   build/kestrel_make_demo demo
#include <iostream>

#include "app/DemoInstallation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kestrel_make_demo DIR\n";
    return 2;
  }
  if (auto written = kestrel::WriteDemoInstallation(argv[1]); !written) {
    std::cerr << "kestrel_make_demo: " << written.error() << "\n";
    return 1;
  }
  return 0;
}
