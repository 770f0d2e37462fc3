// tools/regenerate, run with the generators of this build into a scratch
// folder, must give the committed data/ byte for byte. Skipped where the
// generators' inputs (scowl) are not installed; the image packs are only
// compared when the art generator (cairo) was built.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools_support.h"

namespace {

using namespace toolstest;
namespace fs = std::filesystem;

TEST(Regenerate, GivesTheCommittedDataByteForByte) {
  if (!fs::exists("/usr/share/dict/scowl")) GTEST_SKIP() << "scowl is not installed";
  const std::string build = envOr("MEADOWLEX_BUILD", "");
  ASSERT_FALSE(build.empty());
  fs::remove_all("regenerated");
  const RunResult r = run("'" + sourceDir() + "/tools/regenerate' --skip-build --build '" + build +
                          "' --out regenerated");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> expected = {"english-common.dic", "english-full.dic", "sounds.tsa"};
  if (fs::exists(build + "/tools/art/meadowlex-art")) {
    for (const char* pack : {"graphics-pda.tpk", "logo-pda.tpk", "font-pda.tpk", "desktop-pda.tpk"}) {
      expected.push_back(pack);
    }
  }
  for (const std::string& name : expected) {
    SCOPED_TRACE(name);
    const Bytes fresh = readBytes("regenerated/" + name);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(fresh == readBytes(dataDir() + "/" + name)) << "data/" << name
                                                            << " differs from a regeneration; run tools/regenerate";
  }
}

}  // namespace
