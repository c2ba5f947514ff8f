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
  int selftests = 0;
  std::vector<StartOptions> windows;  // the options of every window opened
};

// Rewinds first because writing left the position at the end. It also closes the stream, which
// deletes the temporary file, so each stream can be read only once.
std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// Runs the command line with a self-test that answers `selftest_code` and a
// window that fails with `window_error` when one is given.
CliRun run(const std::vector<std::string>& args, int selftest_code = 0,
           std::optional<std::string> window_error = std::nullopt) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The empty braces zero `status`, which has no initializer of its own. The callbacks below hold
  // references to this object, so it must outlive the `run_main` call.
  CliRun result{};
  MainActions actions{[&] {
                        ++result.selftests;
                        return selftest_code;
                      },
                      [&](const StartOptions& options) {
                        result.windows.push_back(options);
                        return window_error;
                      }};
  result.status = run_main(args, out, err, actions);
  result.out = read_all(out);
  result.err = read_all(err);
  return result;
}

TEST(Cli, VersionWinsWhereverItStands) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"-V"}, {"--help", "-V"}, {"--selftest", "--version"}}) {
    CliRun r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "TORVYN Transportation 1.2.0 (model transportation)\n");
    EXPECT_EQ(r.selftests, 0);
    EXPECT_TRUE(r.windows.empty());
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

TEST(Cli, SelftestRunsWithoutAWindowAndReturnsItsCode) {
  // Code 1 shows that the self-test's answer is passed on, not replaced by a fixed success status.
  for (int code : {0, 1}) {
    CliRun r = run({"--open", "transportation/transport_braking_distance", "--selftest", "--ask", "x"}, code);
    EXPECT_EQ(r.status, code);
    EXPECT_EQ(r.selftests, 1);
    EXPECT_TRUE(r.windows.empty());
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(Cli, OtherArgumentsOpenTheWindowWithTheirStartOptions) {
  // The near misses `-v` and `-H` count as neither version nor help: case matters, and unknown
  // arguments are passed over without an error.
  CliRun r = run({"-v", "-H", "--theme", "dark", "stray"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.empty());
  EXPECT_TRUE(r.err.empty());
  ASSERT_EQ(r.windows.size(), 1u);
  EXPECT_EQ(r.windows[0].theme, "dark");
  EXPECT_FALSE(r.windows[0].open.has_value());
  EXPECT_FALSE(r.windows[0].ask.has_value());
}

TEST(Cli, AWindowThatCannotOpenIsReportedWithStatusOne) {
  CliRun r = run({}, 0, std::string("No available video device"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "TORVYN could not open its window: No available video device\n");
  EXPECT_TRUE(r.out.empty());
}

TEST(Cli, OptionValuesTakeTheArgumentAfterTheFirstOccurrence) {
  // A value is taken even when it looks like an option: `--open` gets "--theme", the first
  // `--theme` gets the second one, and "dark" is left unused. `--ask` stands last, so it has no
  // value.
  StartOptions o = read_start_options({"--open", "--theme", "--theme", "dark", "--ask"});
  EXPECT_EQ(o.open, "--theme");
  EXPECT_EQ(o.theme, "--theme");
  EXPECT_FALSE(o.ask.has_value());
  // One argument can serve twice: "--theme" is the value of `--open` and still the option that
  // takes "dark".
  StartOptions p = read_start_options({"--open", "--theme", "dark"});
  EXPECT_EQ(p.open, "--theme");
  EXPECT_EQ(p.theme, "dark");
  EXPECT_FALSE(read_start_options({"--open"}).open.has_value());
  EXPECT_EQ(read_start_options({"--theme", "light", "--theme", "dark"}).theme, "light");
}

}  // namespace
}  // namespace torvyn
