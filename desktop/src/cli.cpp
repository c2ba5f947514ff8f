/*
 * Turns the argument list into one action and an exit status. run_main tests for version, help and
 * self-test in that order, so "--help --version" prints the version. Only when none of them is
 * present are the start options read and the window opened.
 */
#include "cli.h"

#include <algorithm>
#include <cstdio>

#include "data/catalogue.h"

namespace torvyn {
namespace {

// Absent for an id the catalogue does not hold; window_title then shows the product name alone.
std::optional<std::string> catalogue_display_name(std::string_view model_id) {
  const IndexModel* model = find_catalog_model(load_catalog(), model_id);
  if (model == nullptr) return std::nullopt;
  return model->display;
}

bool has_argument(const std::vector<std::string>& args, const char* a, const char* b = nullptr) {
  return std::any_of(args.begin(), args.end(), [&](const std::string& arg) {
    // b is tested first because comparing a string with a null pointer is undefined, and
    // "--selftest" has no second spelling.
    return arg == a || (b != nullptr && arg == b);
  });
}

}  // namespace

std::string window_title() {
  auto name = catalogue_display_name(kModelId);
  return name ? std::string(kProductName) + " " + *name : std::string(kProductName);
}

std::string app_id() { return std::string("torvyn-") + kModelId; }

// The next argument is taken as it stands, even another option: "--open --theme dark" gives
// "--theme" for open and "dark" for theme.
std::optional<std::string> option_value(const std::vector<std::string>& args, const std::string& option) {
  auto it = std::find(args.begin(), args.end(), option);
  if (it == args.end() || it + 1 == args.end()) return std::nullopt;
  return *(it + 1);
}

StartOptions read_start_options(const std::vector<std::string>& args) {
  return StartOptions{option_value(args, "--open"), option_value(args, "--theme"), option_value(args, "--ask")};
}

int run_main(const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const MainActions& actions) {
  if (has_argument(args, "-V", "--version")) {
    std::fprintf(out, "%s %s (model %s)\n", window_title().c_str(), kProgramVersion, kModelId);
    return 0;
  }
  if (has_argument(args, "-h", "--help")) {
    std::fprintf(out,
                 "usage: %s [--open <model>/<capability>] [--theme dark|light] [--ask \"question\"] | --selftest | "
                 "--version\n",
                 app_id().c_str());
    return 0;
  }
  if (has_argument(args, "--selftest")) return actions.run_selftest();
  if (auto failure = actions.run_window(read_start_options(args))) {
    std::fprintf(err, "TORVYN could not open its window: %s\n", failure->c_str());
    return 1;
  }
  return 0;
}

}  // namespace torvyn
