// MenuFileBench: reading and writing a full menu (50 commands, 50 display
// lines): the record codec alone, and the whole trip through the DOS layer
// to a file in a temporary directory (resolve, atomic write, read back).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "menu/MenuFile.h"

namespace kestrel {
namespace {

MenuDocument FullMenu() {
  MenuDocument doc;
  ClearDocument(doc);
  doc.commandCount = 50;
  for (int j = 1; j <= 50; ++j) {
    MenuCommand& c = doc.Command(j);
    c.type = static_cast<CommandType>(j % 45);
    c.security = static_cast<std::int16_t>(j * 10);
    c.data = "MENU" + std::to_string(j);
    c.hotKey = static_cast<std::uint8_t>('A' + j % 26);
    doc.text.Line(j) = TextLine{"  [" + std::string(1, static_cast<char>(c.hotKey)) + "] ^Command^ number " +
                                    std::to_string(j),
                                ColorPair{static_cast<std::uint8_t>(j % 16), static_cast<std::uint8_t>(j % 8)}};
  }
  JoinDisplayText(doc);
  return doc;
}

void BM_EncodeMenu(benchmark::State& state) {
  const MenuDocument doc = FullMenu();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeMenu(doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 51 * static_cast<int64_t>(kRecordSize));
}
BENCHMARK(BM_EncodeMenu);

void BM_DecodeMenu(benchmark::State& state) {
  const std::string bytes = EncodeMenu(FullMenu());
  MenuDocument doc;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeMenu(bytes, doc));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeMenu);

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDirectory() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void BM_WriteMenuFile(benchmark::State& state) {
  TempDirectory dir;
  Dos dos(DriveMap{}, dir.Path());
  MenuDocument doc = FullMenu();
  for (auto _ : state)
    if (!WriteMenuFile(dos, doc, "MAIN.MNU", dir.Path())) state.SkipWithError("write failed");
}
BENCHMARK(BM_WriteMenuFile)->Unit(benchmark::kMicrosecond);

void BM_ReadMenuFile(benchmark::State& state) {
  TempDirectory dir;
  Dos dos(DriveMap{}, dir.Path());
  MenuDocument doc = FullMenu();
  if (!WriteMenuFile(dos, doc, "MAIN.MNU", dir.Path())) std::abort();
  MenuDocument read;
  read.fileName = "main.mnu";  // found whatever its case
  for (auto _ : state)
    if (!ReadMenuFile(dos, read)) state.SkipWithError("read failed");
}
BENCHMARK(BM_ReadMenuFile)->Unit(benchmark::kMicrosecond);

// Loading a menu as the command list does (the file opened, its name found
// once, then read), in a menu directory of 500 files, the name in another
// case.
void BM_LoadMenuInBusyDirectory(benchmark::State& state) {
  TempDirectory dir;
  Dos dos(DriveMap{}, dir.Path());
  for (int i = 0; i < 500; ++i)
    if (!dos.WriteFileAtomic("OTHER" + std::to_string(i) + ".MNU", "x")) std::abort();
  MenuDocument doc = FullMenu();
  if (!WriteMenuFile(dos, doc, "main.mnu", dir.Path())) std::abort();
  MenuDocument read;
  read.fileName = "MAIN.MNU";
  for (auto _ : state) {
    auto opened = dos.Open(read.fileName);
    if (!opened) state.SkipWithError("not readable");
    if (!ReadMenuFile(*opened, read)) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_LoadMenuInBusyDirectory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
