// The program's window in a real X server: it starts, computes, reads a typed
// question, switches the theme and closes cleanly. No wait reads a clock: the
// test blocks on the processes and pipes themselves, and a look at the screen
// is tried again a bounded number of times, each try paced by the screenshot
// it takes, so a slow or loaded machine only takes longer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "clipboard_offer.h"
#include "close_window.h"

extern char** environ;

namespace torvyn {
namespace {

namespace fs = std::filesystem;
// Screenshots tried before a wait for the screen gives up (each takes a
// tenth of a second or more).
constexpr int kScreenTries = 2000;
constexpr const char* kShotPath = TORVYN_WINDOW_SHOT;
// Screenshots taken while waiting for a closed program to end: a few times
// what a stopped computation needs, a fraction of what the list below takes.
constexpr int kExitTries = 10;
// Entries of the list whose computation is still running when its window closes.
constexpr int kLongListEntries = 2000000;
// The part size in which some programs hand over a large copied text.
constexpr std::size_t kSmallPart = 4000;

bool on_path(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and gives back what it printed.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Tries `done`, which looks at the screen, until it holds or the tries run out.
bool wait_for_screen(const std::function<bool()>& done) {
  for (int tries = 0; tries < kScreenTries; ++tries) {
    if (done()) return true;
  }
  return false;
}

// A child process that is ended when the test leaves, unless it ended itself.
class Child {
 public:
  // Other open descriptors are inherited as they are (the X server reports its display through one).
  Child(const std::vector<std::string>& args, const std::string& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ <= 0) return;
    // Asked, not killed, so an X server removes its lock and socket files;
    // both the server and the program end on it.
    kill(pid_, SIGTERM);
    wait();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  // Blocks until the process ends; its exit status.
  std::optional<int> wait() {
    if (pid_ <= 0) return status_;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    return record_end(status);
  }
  // The exit status once the process has ended.
  std::optional<int> ended() {
    if (pid_ <= 0) return status_;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    return record_end(status);
  }

 private:
  std::optional<int> record_end(int status) {
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

  pid_t pid_ = -1;
  std::optional<int> status_;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Rgb {
  int r, g, b;
};
constexpr Rgb hex(unsigned v) { return Rgb{int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }

// Colours of the two themes that the checks look for.
struct Theme {
  Rgb background, good, accent;
};
constexpr Theme kDark{hex(0x121117), hex(0x3dd69b), hex(0xff5c93)};
constexpr Rgb kDarkBad = hex(0xff8a7a);
// How far a pixel may stray from a colour and still count as it (antialiased text).
constexpr int kLoose = 30;
constexpr Theme kLight{hex(0xf5f4f8), hex(0x128a5e), hex(0xe0306f)};
constexpr Rgb kComputeFill = hex(0xe0306f);
constexpr Rgb kDarkButton{60, 60, 60};

struct Rect {
  int x, y, w, h;
};

class Screenshot {
 public:
  bool take(const std::string& path) {
    if (std::system(("import -window root " + path + " >/dev/null 2>&1").c_str()) != 0) return false;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    if (data == nullptr) return false;
    pixels_.assign(data, data + static_cast<std::size_t>(width_) * height_ * 3);
    stbi_image_free(data);
    return true;
  }
  Rgb at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgb{-1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return Rgb{pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  int count(Rect area, Rgb colour, int tolerance = 6) const {
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x) n += near(at(x, y), colour, tolerance);
    return n;
  }
  // The bounding box of every pixel of `colour` in `area`.
  std::optional<Rect> box_of(Rect area, Rgb colour) const {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = area.y; y < area.y + area.h; ++y)
      for (int x = area.x; x < area.x + area.w; ++x)
        if (near(at(x, y), colour, 2)) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return std::nullopt;
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

// Strokes of `colour` in `area` that stand alone: a horizontal run of at
// least five pixels with only `background` in the two rows above it and in
// the two below its second row. In text that is an underscore (or a hyphen);
// every letter's bar has the rest of its letter next to it.
int lone_strokes(const Screenshot& screen, Rect area, Rgb colour, Rgb background) {
  constexpr int kInk = 30, kPaper = 24;
  auto inked = [&](int x, int y) { return Screenshot::near(screen.at(x, y), colour, kInk); };
  auto clear = [&](int x0, int x1, int y) {
    for (int x = x0; x <= x1; ++x)
      if (!Screenshot::near(screen.at(x, y), background, kPaper)) return false;
    return true;
  };
  int strokes = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w;) {
      if (!inked(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < area.x + area.w && inked(end + 1, y)) ++end;
      if (end - x + 1 >= 5 && clear(x, end, y - 1) && clear(x, end, y - 2) && clear(x, end, y + 2) &&
          clear(x, end, y + 3))
        ++strokes;
      x = end + 1;
    }
  }
  return strokes;
}

// The whole number printed after `label` in a tool's report; -1 without one.
int number_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  char* end = nullptr;
  const char* begin = text.c_str() + at + label.size();
  const long n = std::strtol(begin, &end, 10);
  return end == begin ? -1 : static_cast<int>(n);
}

// The rows of `area` where two screenshots differ: the first and the last, none when they agree.
std::optional<std::pair<int, int>> differing_rows(const Screenshot& a, const Screenshot& b, Rect area) {
  std::optional<std::pair<int, int>> rows;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (Screenshot::near(a.at(x, y), b.at(x, y), 0)) continue;
      if (!rows) rows = std::pair{y, y};
      rows->second = y;
      break;
    }
  return rows;
}

// The first column right of `from` on row `y` in `colour`; -1 when none is.
int first_column_of(const Screenshot& screen, int from, int to, int y, Rgb colour) {
  for (int x = from; x < to; ++x)
    if (Screenshot::near(screen.at(x, y), colour, 2)) return x;
  return -1;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("torvyn-window-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    app_.reset();
    server_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Starts a private X server; the display name, or none when no server can start here.
  std::optional<std::string> start_server() {
    if (!on_path("Xvfb")) return std::nullopt;
    std::string xvfb = output_of("command -v Xvfb");
    xvfb = xvfb.substr(0, xvfb.find('\n'));
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    server_ = std::make_unique<Child>(std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen",
                                                               "0", "1600x1000x24", "-nolisten", "tcp"},
                                      (dir_ / "xvfb.log").string());
    close(fds[1]);
    // The server writes its display number and a line feed; a server that
    // fails ends, closing the pipe, and the read sees its end.
    std::string number;
    char c;
    while (server_->started() && number.find('\n') == std::string::npos && read(fds[0], &c, 1) == 1) number += c;
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return std::nullopt;
    return ":" + number.substr(0, number.find('\n'));
  }

  // Starts the program on `display` and waits until its window is mapped; the window, or 0.
  unsigned long start_program(const std::string& display, const std::vector<std::string>& args) {
    for (const char* tool : {"xdotool", "xprop", "xwininfo", "import"})
      if (!on_path(tool)) ADD_FAILURE() << tool << " is missing: scripts/install-deps.sh installs it";
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_TRUE(turn_off_key_repeat(display));
    // The sanitizers' leak check stays on; the session-bus library keeps memory
    // of its own until the process ends.
    std::ofstream(dir_ / "lsan.supp") << "leak:libdbus-1.so\n";
    const std::string lsan = "suppressions=" + (dir_ / "lsan.supp").string();
    setenv("LSAN_OPTIONS", lsan.c_str(), 1);
    std::vector<std::string> argv{TORVYN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    app_ = std::make_unique<Child>(argv, log_path());
    if (!app_->started()) return 0;
    return std::strtoul(
        output_of("xdotool search --sync --onlyvisible --classname '^torvyn-transportation$'").c_str(), nullptr, 10);
  }
  std::string log_path() const { return (dir_ / "torvyn.log").string(); }

  // Screenshots until two in a row agree: the window has settled (figures
  // drawn again at their size, a finished computation shown).
  bool settle(Screenshot& screen, Rect area) {
    const std::string shot = (dir_ / "settle.png").string();
    Screenshot before;
    if (!before.take(shot)) return false;
    for (int tries = 0; tries < kScreenTries; ++tries) {
      if (!screen.take(shot)) return false;
      if (!differing_rows(before, screen, area)) return true;
      before = screen;
    }
    return false;
  }

  // The window's upper-left corner on the screen.
  static std::pair<int, int> corner_of(unsigned long window) {
    const std::string info = output_of("xwininfo -id " + std::to_string(window));
    return {number_after(info, "Absolute upper-left X:"), number_after(info, "Absolute upper-left Y:")};
  }

  void expect_paste_answered_as_asked(const std::string& question);

  // The areas of the window that the paste tests look at.
  struct PageAreas {
    int left = 0, top = 0;
    Rect whole{}, centre{}, reading_band{};
  };
  // Opens the braking page and waits for its worked example's answer, with
  // no note in the colour of bad news in view.
  void open_answered_braking_page(const std::string& display, Screenshot& screen, PageAreas& page) {
    const unsigned long window = start_program(display, {"--open", "transportation/transport_braking_distance"});
    ASSERT_NE(window, 0u) << "no window appeared; the program said:\n" << read_file(log_path());
    const auto [left, top] = corner_of(window);
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    page = PageAreas{left, top, Rect{left, top, 1320, 860}, Rect{left + 340, top + 50, 1320 - 340, 860 - 50},
                     Rect{left + 340, top + 60, 1320 - 340, 40}};
    const std::string shot = (dir_ / "shot.png").string();
    ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(page.centre, kDark.good, 10) >= 20; }))
        << read_file(log_path());
    ASSERT_LT(screen.count(page.whole, kDarkBad, kLoose), 20);
  }

  fs::path dir_;
  std::unique_ptr<Child> server_;
  std::unique_ptr<Child> app_;
};

TEST_F(WindowTest, OpensComputesReadsAQuestionSwitchesThemeAndCloses) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  const unsigned long window = start_program(*display, {"--open", "transportation/transport_braking_distance"});
  const std::string log = log_path();
  ASSERT_NE(window, 0u) << "no window appeared; the program said:\n" << read_file(log);
  const std::string id = std::to_string(window);

  // Title, class, icon and size.
  const std::string props = output_of("xprop -id " + id + " WM_CLASS _NET_WM_NAME");
  EXPECT_NE(props.find(R"(WM_CLASS(STRING) = "torvyn-transportation", "torvyn-transportation")"), std::string::npos)
      << props;
  EXPECT_NE(props.find(R"(_NET_WM_NAME(UTF8_STRING) = "TORVYN Transportation")"), std::string::npos) << props;
  EXPECT_NE(output_of("xprop -id " + id + " -notype -len 8 _NET_WM_ICON").find("Icon (256 x 256)"), std::string::npos);
  const std::string info = output_of("xwininfo -id " + id);
  EXPECT_EQ(number_after(info, "Width:"), 1320) << info;
  EXPECT_EQ(number_after(info, "Height:"), 860) << info;
  const int left = number_after(info, "Absolute upper-left X:"), top = number_after(info, "Absolute upper-left Y:");
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);

  // Regions of the window: the top bar, and the central panel right of the side panel.
  const Rect top_bar{left, top, 1320, 46};
  const Rect centre{left + 340, top + 50, 1320 - 340, 860 - 50};
  const Rect reading_band{left + 340, top + 60, 1320 - 340, 40};
  const std::string shot = (dir_ / "shot.png").string();
  Screenshot screen;
  auto shows_answer = [&](const Theme& theme) {
    return screen.take(shot) && Screenshot::near(screen.at(left + 335, top + 840), theme.background) &&
           screen.count(centre, theme.good, 10) >= 20;
  };

  // The worked example is computed at once; Compute computes it again.
  ASSERT_TRUE(wait_for_screen([&] { return shows_answer(kDark); })) << read_file(log);
  const std::optional<Rect> compute = screen.box_of(centre, kComputeFill);
  ASSERT_TRUE(compute.has_value()) << "no Compute button on the page";
  run("xdotool mousemove " + std::to_string(compute->x + compute->w / 2) + " " +
      std::to_string(compute->y + compute->h / 2) + " click 1");
  ASSERT_TRUE(wait_for_screen([&] { return shows_answer(kDark); })) << read_file(log);

  // A question typed into the top bar: the page reads it ("Read as:" and the
  // name in the accent colour on top) and shows its answer.
  EXPECT_LT(screen.count(reading_band, kDark.accent, 10), 20);
  run("xdotool mousemove " + std::to_string(left + 500) + " " + std::to_string(top + 21) + " click 1");
  run("xdotool type --delay 20 'Braking distance with speed = 120 km/h and deceleration = 3.4 m/s^2.'");
  run("xdotool key Return");
  ASSERT_TRUE(wait_for_screen([&] { return shows_answer(kDark) && screen.count(reading_band, kDark.accent, 10) >= 20; }))
      << read_file(log);

  // The theme switch: the button left of About in the top bar.
  std::vector<std::pair<int, int>> buttons;  // runs of button fill along a line through the buttons' tops
  const int y = top + 12;
  for (int x = left + 1320 - 1; x > left + 1000; --x) {
    if (!Screenshot::near(screen.at(x, y), kDarkButton, 4)) continue;
    if (buttons.empty() || buttons.back().first - x > 3) buttons.push_back({x, x});
    buttons.back().first = x;
  }
  ASSERT_GE(buttons.size(), 2u) << "no theme button in the top bar";
  const int theme_x = (buttons[1].first + buttons[1].second) / 2;
  EXPECT_LT(screen.count(top_bar, kLight.background, 2), 50);
  run("xdotool mousemove " + std::to_string(theme_x) + " " + std::to_string(top + 21) + " click 1");
  ASSERT_TRUE(wait_for_screen([&] { return shows_answer(kLight); })) << read_file(log);
  EXPECT_GE(screen.count(reading_band, kLight.accent, 10), 20);
  std::error_code copied;
  fs::copy_file(shot, kShotPath, fs::copy_options::overwrite_existing, copied);

  // Closing the window ends the program normally.
  ASSERT_TRUE(send_close(*display, window));
  EXPECT_EQ(app_->wait(), 0) << read_file(log);
}

// At the smallest window a question over the length limit still shows why it
// was not read: the reason comes before the question, which is cut short.
TEST_F(WindowTest, AQuestionTooLongShowsWhyInViewAtTheSmallestSize) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  const std::string example =
      "What is the braking distance of a car travelling at 100 km/h if it decelerates at 3.4 m/s^2?";
  std::string question;
  while (question.size() < 2200) question += example + " ";
  question.resize(2200);
  const unsigned long window = start_program(*display, {"--ask", question});
  const std::string log = log_path();
  ASSERT_NE(window, 0u) << "no window appeared; the program said:\n" << read_file(log);
  run("xdotool windowsize " + std::to_string(window) + " 760 520");
  const auto [left, top] = corner_of(window);
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  // The page right of the side panel, down to the window's bottom edge.
  const Rect page{left + 340, top + 50, 760 - 340, 520 - 50};
  const std::string shot = (dir_ / "shot.png").string();
  Screenshot screen;
  auto sized = [&] { return number_after(output_of("xwininfo -id " + std::to_string(window)), "Height:") == 520; };
  ASSERT_TRUE(wait_for_screen([&] {
    return sized() && screen.take(shot) && screen.count(page, kDarkBad, kLoose) >= 150;
  })) << "the reason is not in view\n" << read_file(log);
}

// A question several capabilities read names them by their titles on the
// page, not by their keys (which an underscore gives away).
TEST_F(WindowTest, AQuestionOfSeveralReadingsNamesThemByTitle) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  const unsigned long window = start_program(
      *display, {"--ask", "What is the capacity of a lane at 100 km/h free flow and 120 veh/km jam?"});
  const std::string log = log_path();
  ASSERT_NE(window, 0u) << "no window appeared; the program said:\n" << read_file(log);
  const auto [left, top] = corner_of(window);
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  const Rect page{left + 340, top + 50, 1320 - 340, 860 - 50};
  const std::string shot = (dir_ / "shot.png").string();
  Screenshot screen;
  // The message is the page's only text in the colour of bad news.
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(page, kDarkBad, kLoose) >= 150; }))
      << read_file(log);
  const std::optional<Rect> message = screen.box_of(page, kDarkBad);
  ASSERT_TRUE(message.has_value());
  // The card's own colour, in its margin left of the message.
  const Rgb card = screen.at(message->x - 6, message->y);
  const Rect around{message->x - 2, message->y - 4, message->w + 4, message->h + 8};
  EXPECT_EQ(lone_strokes(screen, around, kDarkBad, card), 0) << "the message shows capability keys";
}

TEST_F(WindowTest, ClosingTheWindowDuringALongComputationEndsTheProgram) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  // The question lacks the observed times: the page opens with their field
  // being edited. The leak check at exit would take several looks at the
  // screen on a heap this large; the first test keeps it.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const unsigned long window = start_program(*display, {"--ask", "Travel time reliability with free-flow travel time = 18."});
  unsetenv("ASAN_OPTIONS");
  const std::string log = log_path();
  ASSERT_NE(window, 0u) << "no window appeared; the program said:\n" << read_file(log);
  const auto [left, top] = corner_of(window);
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  const Rect centre{left + 340, top + 50, 1320 - 340, 860 - 50};
  const std::string shot = (dir_ / "shot.png").string();
  Screenshot screen;
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.box_of(centre, kComputeFill).has_value(); }))
      << read_file(log);

  // A list long enough that computing it takes far longer than the patience
  // below, pasted into the field; Enter computes it.
  std::string times;
  for (int i = 0; i < kLongListEntries; ++i) times += (i ? ", " : "") + std::to_string(20 + i % 17);
  ClipboardOffer clipboard(*display, times);
  ASSERT_TRUE(clipboard.offered());
  run("xdotool key ctrl+v");
  run("xdotool key Return");
  // Compute is disabled (no longer drawn in its full colour) while the computation runs.
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && !screen.box_of(centre, kComputeFill).has_value(); }))
      << read_file(log);
  ASSERT_TRUE(send_close(*display, window));

  // The program ends of itself, and normally, within a few looks at the screen.
  for (int tries = 0; tries < kExitTries && !app_->ended(); ++tries) screen.take(shot);
  const std::optional<int> status = app_->ended();
  ASSERT_TRUE(status.has_value()) << "the program still runs after its window closed";
  EXPECT_EQ(*status, 0) << read_file(log);
}

TEST_F(WindowTest, APasteThatCannotBeTakenIsSaidSoAndTheFieldKeepsItsText) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  const unsigned long window = start_program(*display, {"--open", "transportation/transport_braking_distance"});
  const std::string log = log_path();
  ASSERT_NE(window, 0u) << "no window appeared; the program said:\n" << read_file(log);
  const auto [left, top] = corner_of(window);
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  const Rect centre{left + 340, top + 50, 1320 - 340, 860 - 50};
  const std::string shot = (dir_ / "shot.png").string();
  Screenshot screen;
  auto answered = [&] { return screen.take(shot) && screen.count(centre, kDark.good, 10) >= 20; };
  ASSERT_TRUE(wait_for_screen(answered)) << read_file(log);
  // The note's small text blends with its background: its colour is looked for loosely.
  ASSERT_LT(screen.count(centre, kDarkBad, kLoose), 20);

  // A list of 1.2 MB handed over in small parts, as some copying programs do,
  // which the window layer gives up on; pasted into the speed field (Tab
  // leads there from the ask box through the search field).
  std::string speeds;
  while (speeds.size() < 1200000) speeds += (speeds.empty() ? "" : ", ") + std::to_string(40 + speeds.size() % 50);
  ClipboardOffer clipboard(*display, speeds, kSmallPart);
  ASSERT_TRUE(clipboard.offered());
  run("xdotool mousemove " + std::to_string(left + 500) + " " + std::to_string(top + 21) + " click 1");
  run("xdotool key Tab Tab ctrl+v");
  // The program cannot take it: it says so under the field.
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(centre, kDarkBad, kLoose) >= 150; }))
      << read_file(log);
  // The field kept its speed: Enter computes the worked example again, and the note goes.
  run("xdotool key Return");
  ASSERT_TRUE(wait_for_screen([&] { return answered() && screen.count(centre, kDarkBad, kLoose) < 20; }))
      << read_file(log);
}

// A clipboard whose owner never answers costs the window layer's bounded
// wait and is said under the ask box; the box goes on taking keys.
TEST_F(WindowTest, AClipboardWhoseOwnerNeverAnswersIsSaidSoAndTheBoxGoesOn) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  Screenshot screen;
  PageAreas page;
  ASSERT_NO_FATAL_FAILURE(open_answered_braking_page(*display, screen, page));
  const int left = page.left, top = page.top;
  const Rect whole = page.whole, reading_band = page.reading_band;
  const std::string log = log_path();
  const std::string shot = (dir_ / "shot.png").string();

  ClipboardOffer clipboard(*display, "never handed over", 0, false);
  ASSERT_TRUE(clipboard.offered());
  run("xdotool mousemove " + std::to_string(left + 500) + " " + std::to_string(top + 21) + " click 1");
  run("xdotool key ctrl+v");
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(whole, kDarkBad, kLoose) >= 150; }))
      << "no note under the ask box\n" << read_file(log);
  run("xdotool type --delay 20 'Braking distance with speed = 120 km/h and deceleration = 3.4 m/s^2.'");
  run("xdotool key Return");
  ASSERT_TRUE(wait_for_screen([&] {
    return screen.take(shot) && screen.count(reading_band, kDark.accent, 10) >= 20 &&
           screen.count(whole, kDarkBad, kLoose) < 20;
  })) << read_file(log);
}

// A program that holds the clipboard and stalls: the paste waits a bounded
// time, says so, and leaves the clipboard to that program; once it wakes, the
// next paste brings its text.
TEST_F(WindowTest, APasteFromAStalledOwnerLeavesItTheClipboardAndPastesOnceItWakes) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  Screenshot screen;
  PageAreas page;
  ASSERT_NO_FATAL_FAILURE(open_answered_braking_page(*display, screen, page));
  const int left = page.left, top = page.top;
  const Rect whole = page.whole, reading_band = page.reading_band;
  const std::string log = log_path();
  const std::string shot = (dir_ / "shot.png").string();

  ClipboardOwnerProcess owner(*display, "Braking distance with speed = 120 km/h and deceleration = 3.4 m/s^2.");
  ASSERT_TRUE(owner.offered());
  owner.stop();
  run("xdotool mousemove " + std::to_string(left + 500) + " " + std::to_string(top + 21) + " click 1");
  run("xdotool key ctrl+v");
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(whole, kDarkBad, kLoose) >= 150; }))
      << "no note under the ask box\n" << read_file(log);
  EXPECT_TRUE(owner.holds_clipboard()) << "the paste took the clipboard from its owner";

  owner.wake();
  run("xdotool key ctrl+v");
  // The pasted text ends the note; Enter asks it.
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(whole, kDarkBad, kLoose) < 20; }))
      << read_file(log);
  run("xdotool key Return");
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(reading_band, kDark.accent, 10) >= 20; }))
      << "the woken owner's text was not pasted\n" << read_file(log);
  EXPECT_TRUE(owner.holds_clipboard());
}

// What the program copied itself pastes back: while a paste waits for the
// clipboard's owner, the window still answers for its own copies.
TEST_F(WindowTest, AValueCopiedByTheProgramPastesBackAtOnce) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  Screenshot screen;
  PageAreas page;
  ASSERT_NO_FATAL_FAILURE(open_answered_braking_page(*display, screen, page));
  const std::string shot = (dir_ / "shot.png").string();
  // The ask box, whose example is in the weak colour until a text is pasted in the text colour.
  const Rect ask_box{page.left + 120, page.top + 10, 900, 24};
  constexpr Rgb kDarkText = hex(0xe8e6ef);
  ASSERT_LT(screen.count(ask_box, kDarkText, 10), 20);
  // "Copy" of the first result, at the right end of its row.
  run("xdotool mousemove " + std::to_string(page.left + 1224) + " " + std::to_string(page.top + 598) + " click 1");
  run("xdotool mousemove " + std::to_string(page.left + 500) + " " + std::to_string(page.top + 21) + " click 1");
  run("xdotool key ctrl+v");
  ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(ask_box, kDarkText, 10) >= 40; }))
      << "the copied value was not pasted\n" << read_file(log_path());
  EXPECT_LT(screen.count(page.whole, kDarkBad, kLoose), 20);
}

// A question pasted into the ask box keeps its lines: it is read and answered
// as the same text given with --ask is, page for page; only the time the
// computation took may differ.
void WindowTest::expect_paste_answered_as_asked(const std::string& question) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  const std::string shot = (dir_ / "shot.png").string();
  // Two programs run one after the other here; the leak check's tracer at
  // their exit has crashed on a loaded machine, and the first test keeps it.
  struct NoLeakCheck {
    NoLeakCheck() { setenv("ASAN_OPTIONS", "detect_leaks=0", 1); }
    ~NoLeakCheck() { unsetenv("ASAN_OPTIONS"); }
  } no_leak_check;
  {
    // Pasted into the box of a window opened on the home page, and asked with Enter.
    unsigned long window = start_program(*display, {});
    ASSERT_NE(window, 0u) << read_file(log_path());
    auto [left, top] = corner_of(window);
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    const Rect page{left + 340, top + 130, 1320 - 340, 860 - 130};
    const Rect centre{left + 340, top + 50, 1320 - 340, 860 - 50};
    const Rect reading_band{left + 340, top + 60, 1320 - 340, 120};
    Screenshot screen;
    auto answered = [&] {
      return screen.take(shot) && screen.count(centre, kDark.good, 10) >= 20 &&
             screen.count(reading_band, kDark.accent, 10) >= 20;
    };
    // The home page with its links, before the box is clicked.
    ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(centre, kDark.accent, 10) >= 200; }))
        << read_file(log_path());
    {
      ClipboardOffer clipboard(*display, question);
      ASSERT_TRUE(clipboard.offered());
      run("xdotool mousemove " + std::to_string(left + 500) + " " + std::to_string(top + 21) + " click 1");
      run("xdotool key ctrl+v");
      // The box grows to show the lines it holds: the top bar reaches lower.
      const Rect below_bar{left + 340, top + 56, 1, 10};
      ASSERT_TRUE(wait_for_screen([&] { return screen.take(shot) && screen.count(below_bar, kDark.background, 2) == 0; }))
          << "the box did not grow to show the pasted lines\n" << read_file(log_path());
      run("xdotool key Return");
      ASSERT_TRUE(wait_for_screen(answered)) << "the pasted question was not answered\n" << read_file(log_path());
    }
    Screenshot pasted;
    ASSERT_TRUE(settle(pasted, page));
    ASSERT_TRUE(send_close(*display, window));
    EXPECT_EQ(app_->wait(), 0) << read_file(log_path());

    // The same text given with --ask.
    window = start_program(*display, {"--ask", question});
    ASSERT_NE(window, 0u) << read_file(log_path());
    std::tie(left, top) = corner_of(window);
    ASSERT_TRUE(wait_for_screen(answered)) << read_file(log_path());
    Screenshot asked;
    ASSERT_TRUE(settle(asked, page));
    const std::optional<std::pair<int, int>> rows = differing_rows(pasted, asked, page);
    // One line of text at most: "Computed in … on this computer."
    if (rows) {
      EXPECT_LE(rows->second - rows->first, 24) << "rows " << rows->first << " to " << rows->second;
    }
    ASSERT_TRUE(send_close(*display, window));
    EXPECT_EQ(app_->wait(), 0) << read_file(log_path());
  }
}

TEST_F(WindowTest, APastedLabelledQuestionKeepsItsLinesAndIsAnsweredAsAskAnswersIt) {
  expect_paste_answered_as_asked("Braking distance?\nSpeed: 80 km/h\nDeceleration: 5 m/s\u00b2");
}

TEST_F(WindowTest, APastedMailWithASignatureIsAnsweredAsAskAnswersIt) {
  expect_paste_answered_as_asked(
      "Hi Jo,\nWhat is the braking distance of a car at 80 km/h?\nIt decelerates at 5 m/s\u00b2.\nThanks,\nSam\n"
      "Tel. +44 20 7946 0958");
}

TEST_F(WindowTest, APastedPipeTableIsAnsweredAsAskAnswersIt) {
  expect_paste_answered_as_asked(
      "Braking distance for these values:\n| name | value |\n|---|---|\n| speed | 80 km/h |\n"
      "| deceleration | 5 m/s\u00b2 |");
}

// Made smaller than the page needs and large again, the window gives the side
// panel back its width.
TEST_F(WindowTest, AfterShrinkingAndEnlargingTheSidePanelHasItsWidthAgain) {
  const std::optional<std::string> display = start_server();
  if (!display) GTEST_SKIP() << "no X server can start here (Xvfb missing or failing): the window is not tested";
  const unsigned long window = start_program(*display, {"--open", "transportation/transport_braking_distance"});
  ASSERT_NE(window, 0u) << read_file(log_path());
  const auto [left, top] = corner_of(window);
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  const std::string id = std::to_string(window);
  const std::string shot = (dir_ / "shot.png").string();
  Screenshot screen;
  // Where the page's background starts on a row of the panels: the side panel's width.
  auto side_width = [&] {
    if (!screen.take(shot)) return -1;
    const int x = first_column_of(screen, left, left + 1320, top + 400, kDark.background);
    return x < 0 ? -1 : x - left;
  };
  auto height_is = [&](int h) { return number_after(output_of("xwininfo -id " + id), "Height:") == h; };
  ASSERT_TRUE(wait_for_screen([&] { const int w = side_width(); return w >= 325 && w <= 335; })) << side_width();
  // Narrower than the window's own least size, as a screen or a tiling desktop may make it.
  run("xdotool windowsize " + id + " 560 480");
  ASSERT_TRUE(wait_for_screen([&] { const int w = side_width(); return height_is(480) && w > 0 && w < 300; }))
      << side_width();
  run("xdotool windowsize " + id + " 1320 860");
  ASSERT_TRUE(wait_for_screen([&] { const int w = side_width(); return height_is(860) && w >= 325 && w <= 335; }))
      << "the side panel kept its narrow width: " << side_width();
}

}  // namespace
}  // namespace torvyn
