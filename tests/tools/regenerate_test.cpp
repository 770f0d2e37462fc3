// tools/regenerate, run with the generators of this build into a scratch
// folder, must give the committed data/ byte for byte. The bytes of the word
// lists and the image packs depend on the versions of the Debian packages
// that made them (recorded in data/generator-versions.txt): where this
// machine has other versions, those files cannot be compared and their check
// is skipped, naming the package. The sounds depend on no package and are
// always compared; the image packs only when the art generator (cairo) was
// built.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>

#include "tools_support.h"

namespace {

using namespace toolstest;
namespace fs = std::filesystem;

constexpr const char* kRecord = "generator-versions.txt";

// Package name to version, from "package version" lines; # starts a comment.
using Versions = std::map<std::string, std::string>;

Versions parseVersions(const std::string& text) {
  Versions versions;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, version;
    if (line.empty() || line[0] == '#' || !(fields >> name >> version)) continue;
    versions[name] = version;
  }
  return versions;
}

// "" when this machine has the recorded version of every package named, else
// which packages differ and how.
std::string mismatch(const Versions& recorded, const Versions& here, std::initializer_list<const char*> packages) {
  std::string differences;
  for (const char* package : packages) {
    const auto made = recorded.find(package);
    const auto have = here.find(package);
    const std::string madeWith = made == recorded.end() ? "(not recorded)" : made->second;
    const std::string haveHere = have == here.end() ? "none" : have->second;
    if (madeWith == haveHere) continue;
    differences += std::string(differences.empty() ? "" : "; ") + package + ": data/ was made with " + madeWith +
                   ", this machine has " + haveHere;
  }
  return differences;
}

class Regenerate : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/usr/share/dict/scowl")) GTEST_SKIP() << "scowl is not installed";
    build_ = envOr("MEADOWLEX_BUILD", "");
    ASSERT_FALSE(build_.empty()) << "MEADOWLEX_BUILD is not set";
    here_ = parseVersions(run(script() + " --versions").out);
    recorded_ = parseVersions(readText(dataDir() + "/" + kRecord));
  }

  static std::string script() { return "'" + sourceDir() + "/tools/regenerate'"; }
  bool artBuilt() const { return fs::exists(build_ + "/tools/art/meadowlex-art"); }

  // Runs the generators of this build into regenerated/ (in this test's own
  // scratch folder).
  void regenerate() const {
    const RunResult r = run(script() + " --skip-build --build '" + build_ + "' --out regenerated");
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  static void expectSameBytes(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      SCOPED_TRACE(name);
      const Bytes fresh = readBytes(std::string("regenerated/") + name);
      ASSERT_FALSE(fresh.empty());
      EXPECT_TRUE(fresh == readBytes(dataDir() + "/" + name))
          << "data/" << name << " differs from a regeneration; run tools/regenerate";
    }
  }

  std::string build_;
  Versions here_, recorded_;
};

TEST_F(Regenerate, GivesTheCommittedWordLists) {
  const std::string differs = mismatch(recorded_, here_, {"scowl"});
  if (!differs.empty()) GTEST_SKIP() << "cannot compare the word lists: " << differs;
  ASSERT_NO_FATAL_FAILURE(regenerate());
  expectSameBytes({"english-common.dic", "english-full.dic"});
}

TEST_F(Regenerate, GivesTheCommittedSoundArchive) {
  ASSERT_NO_FATAL_FAILURE(regenerate());
  expectSameBytes({"sounds.tsa"});
}

TEST_F(Regenerate, GivesTheCommittedImagePacksAndIcons) {
  if (!artBuilt()) GTEST_SKIP() << "the art generator is not built";
  const std::string differs =
      mismatch(recorded_, here_,
               {"zlib1g", "libcairo2", "libpixman-1-0", "libfreetype6", "fonts-dejavu-core", "libpng16-16"});
  if (!differs.empty()) GTEST_SKIP() << "cannot compare the image packs: " << differs;
  ASSERT_NO_FATAL_FAILURE(regenerate());
  expectSameBytes({"graphics-pda.tpk", "logo-pda.tpk", "font-pda.tpk", "desktop-pda.tpk", "icons/meadowlex-48.png",
                   "icons/meadowlex-64.png", "icons/meadowlex-128.png", "icons/meadowlex-256.png"});
}

// The regeneration records this machine's versions of every package it used.
TEST_F(Regenerate, RecordsTheVersionsItWasMadeWith) {
  ASSERT_NO_FATAL_FAILURE(regenerate());
  const Versions written = parseVersions(readText(std::string("regenerated/") + kRecord));
  ASSERT_EQ(written.count("scowl"), 1u);
  EXPECT_EQ(written.size(), artBuilt() ? 7u : 1u);
  for (const auto& [package, version] : written) EXPECT_EQ(version, here_.at(package)) << package;
}

TEST(RegenerateVersions, MismatchNamesThePackageAndBothVersions) {
  const Versions recorded = parseVersions("# comment\nscowl 2020.12.07-2\nzlib1g 1:1.2.13.dfsg-1\n");
  EXPECT_EQ(recorded.size(), 2u);
  EXPECT_EQ(mismatch(recorded, recorded, {"scowl", "zlib1g"}), "");
  const Versions here = parseVersions("scowl 2020.12.07-3\nzlib1g 1:1.2.13.dfsg-1\nlibcairo2 1.18.0-1\n");
  EXPECT_EQ(mismatch(recorded, here, {"scowl", "zlib1g"}),
            "scowl: data/ was made with 2020.12.07-2, this machine has 2020.12.07-3");
  EXPECT_EQ(mismatch(recorded, here, {"libcairo2"}),
            "libcairo2: data/ was made with (not recorded), this machine has 1.18.0-1");
  EXPECT_EQ(mismatch(recorded, {}, {"scowl"}), "scowl: data/ was made with 2020.12.07-2, this machine has none");
}

}  // namespace
