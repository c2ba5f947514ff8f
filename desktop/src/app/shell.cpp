#include "app/shell.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image.h>

#include <atomic>
#include <cfloat>
#include <optional>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/create.h"
#include "app/frame.h"
#include "app/key_batch.h"
#include "app/textures.h"
#include "threads/threads.h"
#include "app/ui_handle.h"
#include "app/window_place.h"
#include "app/x11_clipboard.h"
#include "data/embedded_files.h"
#include "py/work_limit.h"

namespace torvyn {
namespace {

std::atomic<bool> g_loop_running{false};
Uint32 g_repaint_event = static_cast<Uint32>(-1);

// A figure is drawn at twice its size and shown at less than half of that
// in a narrow card: a plain linear filter then samples past thin lines (an
// underscore, a grid line) and they all but vanish. Smaller copies of the
// image, where the driver makes them, keep them as a fainter line.
void make_smaller_copies() {
  using GenerateMipmap = void (*)(GLenum);
  static const auto generate = reinterpret_cast<GenerateMipmap>(SDL_GL_GetProcAddress("glGenerateMipmap"));
  if (generate != nullptr) {
    generate(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
}

ImTextureID upload_texture(const FigureImage& image) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  make_smaller_copies();
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

void release_texture(ImTextureID texture) {
  GLuint id = static_cast<GLuint>(reinterpret_cast<intptr_t>(texture));
  glDeleteTextures(1, &id);
}

// The embedded window icon as an SDL surface; none when it does not decode.
void set_icon(SDL_Window* window) {
  const std::string_view png = qv::data::window_icon_png();
  if (png.empty()) return;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                          &w, &h, &channels, 4);
  if (pixels == nullptr) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  stbi_image_free(pixels);
}

void apply_modifiers(Uint16 mod) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyShift = (mod & KMOD_SHIFT) != 0;
  io.KeyCtrl = (mod & KMOD_CTRL) != 0;
  io.KeyAlt = (mod & KMOD_ALT) != 0;
  io.KeySuper = (mod & KMOD_GUI) != 0;
}

// A key the desktop repeats while it is held arrives as one more press: the
// toolkit, told of the release first, sees it as a press of its own (its own
// repeat, which counts time, is off: `begin_fields`). A held Enter computes
// or asks once.
bool repeats(SDL_Scancode key) {
  const bool modifier = key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI;
  return !modifier && key != SDL_SCANCODE_RETURN && key != SDL_SCANCODE_KP_ENTER;
}

void take_event(std::vector<SDL_Event>& pending, const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.repeat != 0 && repeats(event.key.keysym.scancode)) {
    SDL_Event release = event;
    release.type = SDL_KEYUP;
    release.key.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    release.key.repeat = 0;
    pending.push_back(release);
  }
  pending.push_back(event);
}

void follow_pointer(const SDL_Event& event, std::optional<ImVec2>& pointer) {
  if (event.type == SDL_MOUSEMOTION)
    pointer = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
  else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
    pointer = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
  else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE)
    pointer.reset();
}

// The window's first inner area on the display it opens on (the first);
// centred at the first size when the display tells nothing of itself.
ScreenArea first_area() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0) {
    return ScreenArea{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFirstWidth, kFirstHeight};
  }
  return first_window_area(ScreenArea{usable.x, usable.y, usable.w, usable.h}, kDecorationRoom);
}

struct WindowResources {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ~WindowResources() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
  }
};

}  // namespace

void UiHandle::request_repaint() const {
  if (!g_loop_running.load()) return;
  SDL_Event event{};
  event.type = g_repaint_event;
  SDL_PushEvent(&event);
}

std::optional<std::string> run_window(const StartOptions& options) {
  // The window layer reads the class and app id from the environment only, not from its hints.
  const std::string id = app_id();
  setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 1);
  // Only a desktop display will do; never fall back to an off-screen driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::string(SDL_GetError());
  g_repaint_event = SDL_RegisterEvents(1);

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  WindowResources res;
  const std::string title = window_title();
  const ScreenArea area = first_area();
  res.window = SDL_CreateWindow(title.c_str(), area.x, area.y, area.width, area.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (res.window == nullptr) return std::string(SDL_GetError());
  SDL_SetWindowMinimumSize(res.window, kMinWidth, kMinHeight);
  set_icon(res.window);
  res.gl = SDL_GL_CreateContext(res.window);
  if (res.gl == nullptr) return std::string(SDL_GetError());
  SDL_GL_MakeCurrent(res.window, res.gl);
  SDL_GL_SetSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing is saved between runs
  ImGui::GetIO().LogFilename = nullptr;
  ImGui_ImplSDL2_InitForOpenGL(res.window, res.gl);
  ImGui_ImplOpenGL3_Init("#version 130");
  set_texture_backend(TextureBackend{&upload_texture, &release_texture});
  // On X the window layer's own reader takes the clipboard over when its owner
  // is slow to answer; elsewhere its reader is kept.
  const std::unique_ptr<X11Clipboard> clipboard = X11Clipboard::for_window(res.window);
  if (clipboard) read_pastes_with([&clipboard] { return clipboard->read(); });

  {
    App app = create_app(options);
    g_loop_running = true;
    bool running = true;
    int extra_frames = 2;  // the toolkit settles its layout over a frame or two
    std::vector<SDL_Event> pending;  // key events held for a later frame
    std::optional<ImVec2> pointer;   // where the events last put the pointer
    while (running) {
      SDL_Event event;
      const bool busy = app.capability() && app.capability()->computing;
      const int timeout = extra_frames > 0 || !pending.empty() ? 0 : busy ? 33 : 500;
      if (SDL_WaitEventTimeout(&event, timeout)) {
        do take_event(pending, event);
        while (SDL_PollEvent(&event));
      }
      if (!pending.empty()) {
        for (SDL_Event& taken : take_frame_events(pending, focus_moving(app.fields))) {
          ImGui_ImplSDL2_ProcessEvent(&taken);
          // The toolkit's layer reads modifiers as they are now, not as they were at the key.
          if (taken.type == SDL_KEYDOWN || taken.type == SDL_KEYUP) apply_modifiers(taken.key.keysym.mod);
          follow_pointer(taken, pointer);
          if (taken.type == SDL_QUIT) running = false;
          if (taken.type == SDL_WINDOWEVENT && taken.window.event == SDL_WINDOWEVENT_CLOSE &&
              taken.window.windowID == SDL_GetWindowID(res.window))
            running = false;
        }
        extra_frames = 2;
      } else if (extra_frames > 0) {
        --extra_frames;
      }
      ImGui_ImplOpenGL3_NewFrame();
      ImGui_ImplSDL2_NewFrame();
      // The layer asks the X server's pointer through a cache that a pointer
      // moved while a button is held does not always refresh; the events do
      // carry every move, so a drag follows them.
      if (pointer && ImGui::GetIO().MousePos.x != -FLT_MAX) ImGui::GetIO().MousePos = *pointer;
      ImGui::NewFrame();
      update(app);
      ImGui::Render();
      int width = 0, height = 0;
      SDL_GL_GetDrawableSize(res.window, &width, &height);
      glViewport(0, 0, width, height);
      const ImVec4 clear = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
      glClearColor(clear.x, clear.y, clear.z, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      SDL_GL_SwapWindow(res.window);
    }
    g_loop_running = false;
    // Nobody waits for a running computation's result any more: each worker
    // stops at its next work step and ends.
    qv::stop_all_work();
  }  // the page's textures go while the context still exists
  read_pastes_with({});
  set_texture_backend(TextureBackend{});
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  // A worker still running would go on while the process tears down its
  // statics; stopped above, it ends at its next work step, so the hidden window
  // waits for it.
  SDL_HideWindow(res.window);
  wait_for_detached_threads();
  return std::nullopt;
}

}  // namespace torvyn
