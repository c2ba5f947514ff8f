#pragma once
// Command-line handling of the torvyn executable.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvyn {

inline constexpr const char* kProgramVersion = "1.2.0";
inline constexpr const char* kModelId = "transportation";
inline constexpr const char* kProductName = "TORVYN";

// Values of the options that travel unchanged to the application creator.
struct StartOptions {
  std::optional<std::string> open;
  std::optional<std::string> theme;
  std::optional<std::string> ask;
};

std::string window_title();
std::string app_id();

// The value after the first occurrence of `option`, absent when the option is
// missing or is the last argument.
std::optional<std::string> option_value(const std::vector<std::string>& args, const std::string& option);
StartOptions read_start_options(const std::vector<std::string>& args);

// What the command line hands on: the self-test (its exit code) and the
// window (nothing after a normal close, else why it could not be opened).
struct MainActions {
  std::function<int()> run_selftest;
  std::function<std::optional<std::string>(const StartOptions&)> run_window;
};

// Runs the command line; writes to the given streams and returns the exit status.
int run_main(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const MainActions& actions);

}  // namespace torvyn
