// Feeds every kept input of the fuzz corpus (the seeds and each input that once found a fault)
// to the entry of its target, in the ordinary build: a fault found once stays found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {
// Shown by name in the test list.
void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.name; }
}  // namespace fuzz

namespace {

class FuzzReplay : public testing::TestWithParam<fuzz::Entry> {};

TEST_P(FuzzReplay, EveryKeptInputReadsWithoutAFault) {
  const std::filesystem::path folder = std::filesystem::path(CARPARK_FUZZ_CORPUS) / GetParam().name;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  std::vector<std::filesystem::path> inputs;
  for (const auto& file : std::filesystem::directory_iterator(folder)) inputs.push_back(file.path());
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty()) << "no seed in " << folder;
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    GetParam().run(bytes.str());
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, FuzzReplay, testing::ValuesIn(fuzz::kEntries),
                         [](const testing::TestParamInfo<fuzz::Entry>& info) { return std::string(info.param.name); });

}  // namespace
