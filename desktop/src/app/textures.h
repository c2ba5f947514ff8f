#pragma once
// Toolkit textures of figure images. The window installs the backend that
// uploads them; without one (tests, no window) textures only carry their size.
#include <imgui.h>

#include <cstdint>
#include <string>

namespace torvyn {

struct FigureImage;

struct TextureBackend {
  ImTextureID (*create)(const FigureImage& image) = nullptr;
  void (*release)(ImTextureID id) = nullptr;
};
void set_texture_backend(TextureBackend backend);

class Texture {
 public:
  Texture(const FigureImage& image, std::string name);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  ImTextureID id() const { return id_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  const std::string& name() const { return name_; }

 private:
  ImTextureID id_ = nullptr;
  std::uint32_t width_ = 0, height_ = 0;
  std::string name_;
};

}  // namespace torvyn
