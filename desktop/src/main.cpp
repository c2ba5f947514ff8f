#include <cstdio>
#include <string>
#include <vector>

#include "app/shell.h"
#include "cli.h"
#include "standin_services.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return torvyn::run_main(args, stdout, stderr, torvyn::MainActions{&torvyn::run_selftest, &torvyn::run_window});
}
