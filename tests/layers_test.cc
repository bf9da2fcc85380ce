// The source tree keeps its layers: the folders of src/ stand in the order of
// the folder table of docs/ARCHITECTURE.md, every include of a source file
// points to its own folder or one listed before it, no two concepts (a
// header with its source) include each other, directly or round a loop, and
// only src/os/ talks to the host through its headers and its errno.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ferrow {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = FERROW_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folders of src/ in the order of the architecture page's table, lowest
// first: the rows that begin with a folder in backquotes.
std::vector<std::string> LayerOrder() {
  std::vector<std::string> folders;
  const std::regex row(R"(^\| `src/([a-z_]+)/` \|)");
  std::istringstream page(ReadText(kSource / "docs/ARCHITECTURE.md"));
  std::string line;
  std::smatch match;
  while (std::getline(page, line)) {
    if (std::regex_search(line, match, row)) folders.push_back(match[1]);
  }
  return folders;
}

struct Include {
  std::string file;    // as below src/, such as "run/tic_loop.cc"
  std::string target;  // as written, such as "tic/tic_queue.h"
};

// Every project include of every file below src/.
std::vector<Include> ProjectIncludes() {
  std::vector<Include> includes;
  const std::regex include(R"re(^#include "([a-z_]+/[a-z_0-9]+\.h)")re");
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cc")) continue;
    const std::string file =
        entry.path().lexically_relative(kSource / "src").generic_string();
    std::istringstream text(ReadText(entry.path()));
    std::string line;
    std::smatch match;
    while (std::getline(text, line)) {
      if (std::regex_search(line, match, include)) {
        includes.push_back({file, match[1]});
      }
    }
  }
  return includes;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool IsTest(const std::string& file) { return file.ends_with("_test.cc"); }

// A concept is a header with its source: "run/tic_loop".
std::string ConceptOf(const std::string& file) {
  return file.substr(0, file.rfind('.'));
}

TEST(Layers, TheArchitecturePageListsEveryFolderOfSrcOnce) {
  const std::vector<std::string> order = LayerOrder();
  const std::set<std::string> listed(order.begin(), order.end());
  EXPECT_EQ(listed.size(), order.size()) << "a folder is listed twice";
  std::set<std::string> present;
  for (const auto& entry : fs::directory_iterator(kSource / "src")) {
    if (entry.is_directory()) present.insert(entry.path().filename());
  }
  EXPECT_EQ(listed, present);
}

// Tests and the shared test helpers may use the helpers, which stand above
// everything; main.cc stands above every folder.
TEST(Layers, EveryIncludePointsToItsOwnFolderOrOneBelow) {
  const std::vector<std::string> order = LayerOrder();
  std::map<std::string, std::size_t> rank;
  for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  ASSERT_TRUE(rank.contains("testing"));
  for (const Include& include : ProjectIncludes()) {
    const std::string from = FolderOf(include.file);
    const std::string to = FolderOf(include.target);
    if (from.empty()) continue;  // main.cc
    ASSERT_TRUE(rank.contains(from)) << include.file;
    ASSERT_TRUE(rank.contains(to))
        << include.file << " includes " << include.target;
    if (IsTest(include.file) && to == "testing") continue;
    EXPECT_LE(rank[to], rank[from])
        << include.file << " includes " << include.target
        << ", from a folder above its own";
  }
}

// The host's own headers, and the errno with the codes it holds, belong to
// src/os/ alone; tests and the shared test helpers may use them to set up
// what they check.
TEST(Layers, OnlyTheOsFolderTalksToTheHost) {
  const std::vector<std::string> order = LayerOrder();
  const auto os = std::find(order.begin(), order.end(), "os");
  const auto platform = std::find(order.begin(), order.end(), "platform");
  ASSERT_NE(os, order.end());
  ASSERT_NE(platform, order.end());
  EXPECT_LT(os, platform) << "os/ must stand below platform/";

  const std::regex hostHeader(
      R"(^\s*#\s*include\s*<)"
      R"((unistd\.h|fcntl\.h|sys/stat\.h|dirent\.h|termios\.h|)"
      R"(errno\.h|cerrno)>)");
  const std::regex hostCode(
      R"(\b(errno|E(NOENT|NOTDIR|ISDIR|ACCES|PERM|EXIST|XDEV|NOSPC|INVAL|)"
      R"(NOSYS|LOOP|NXIO|NAMETOOLONG|INTR|IO|BADF|ROFS|AGAIN|WOULDBLOCK|)"
      R"(NOTEMPTY|MFILE|NFILE|FBIG|DQUOT|NOMEM|BUSY|TXTBSY|SPIPE))\b)");
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cc")) continue;
    const std::string file =
        entry.path().lexically_relative(kSource / "src").generic_string();
    const std::string folder = FolderOf(file);
    if (folder == "os" || folder == "testing" || IsTest(file)) continue;
    std::istringstream text(ReadText(entry.path()));
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
      EXPECT_FALSE(std::regex_search(line, hostHeader))
          << file << ":" << number << " includes a host header: " << line;
      EXPECT_FALSE(std::regex_search(line, hostCode))
          << file << ":" << number << " reads a host error code: " << line;
    }
  }
}

TEST(Layers, NoTwoConceptsIncludeEachOther) {
  std::map<std::string, std::set<std::string>> uses;
  for (const Include& include : ProjectIncludes()) {
    if (IsTest(include.file)) continue;
    const std::string from = ConceptOf(include.file);
    const std::string to = ConceptOf(include.target);
    if (from != to) uses[from].insert(to);
  }
  // A depth-first walk that finds a concept already on its own path.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& at) {
    state[at] = 1;
    path.push_back(at);
    for (const std::string& next : uses[at]) {
      if (state[next] == 1) {
        std::string loop;
        for (auto it = std::find(path.begin(), path.end(), next);
             it != path.end(); ++it) {
          loop += *it + " -> ";
        }
        ADD_FAILURE() << "include loop: " << loop << next;
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[at] = 2;
  };
  for (const auto& [concept_, unused] : uses) {
    if (state[concept_] == 0) visit(concept_);
  }
}

}  // namespace
}  // namespace ferrow
