// kestrel_make_pictures PICTURES OUTPUT: makes the program's picture bytes
// (OUTPUT, ui/PictureData.cpp) from the picture sources in the directory
// PICTURES (see PictureSource.h). The repository's file is made with
//   build/kestrel_make_pictures src/ui/pictures src/ui/PictureData.cpp
#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "PictureSource.h"

int main(int argc, char** argv) {
  using namespace kestrel;
  if (argc != 3) {
    std::cerr << "usage: kestrel_make_pictures PICTURES OUTPUT\n";
    return 2;
  }
  std::array<std::string, 3> sources;
  for (std::size_t p = 0; p < kPictureSources.size(); ++p) {
    const std::string path = std::string(argv[1]) + "/" + kPictureSources[p].fileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << "kestrel_make_pictures: cannot read " << path << "\n";
      return 1;
    }
    sources[p].assign(std::istreambuf_iterator<char>(in), {});
  }
  auto data = PictureDataFile(sources);
  if (!data) {
    std::cerr << "kestrel_make_pictures: " << data.error() << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *data;
  if (!out.flush()) {
    std::cerr << "kestrel_make_pictures: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
