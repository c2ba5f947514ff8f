/*
 * Installs the window's self-test tools, then hands the arguments after the program name to
 * run_main with the self-test and window actions.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/selftest_bridge.h"
#include "app/shell.h"
#include "cli.h"
#include "selftest/selftest.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  torvyn::install_selftest_tools(torvyn::window_selftest_tools());
  return torvyn::run_main(args, stdout, stderr,
                          torvyn::MainActions{[] { return torvyn::run_selftest(); }, &torvyn::run_window});
}
