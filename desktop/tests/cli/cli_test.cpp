#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"

namespace torvyn {
namespace {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

CliRun run(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = run_main(args, out, err);
  return CliRun{status, read_all(out), read_all(err)};
}

TEST(Cli, VersionWinsWhereverItStands) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"-V"}, {"--help", "-V"}, {"--selftest", "--version"}}) {
    CliRun r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "TORVYN Transportation 1.2.0 (model transportation)\n");
  }
}

TEST(Cli, HelpPrintsUsage) {
  for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"--selftest", "-h"}}) {
    CliRun r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "usage: torvyn-transportation [--open <model>/<capability>] [--theme dark|light] "
              "[--ask \"question\"] | --selftest | --version\n");
  }
}

TEST(Cli, CaseSensitiveFlagsAreOrdinaryArguments) {
  CliRun r = run({"-v", "-H"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
}

TEST(Cli, OptionValuesTakeTheArgumentAfterTheFirstOccurrence) {
  StartOptions o = read_start_options({"--open", "--theme", "--theme", "dark", "--ask"});
  EXPECT_EQ(o.open, "--theme");
  EXPECT_EQ(o.theme, "--theme");
  EXPECT_FALSE(o.ask.has_value());
  EXPECT_EQ(read_start_options({"--theme", "light", "--theme", "dark"}).theme, "light");
}

}  // namespace
}  // namespace torvyn
