/*
 * Ties a toolkit image id to an object's lifetime through one process-wide pair of replaceable
 * callbacks.
 */
#include "app/textures.h"

#include "compute/render.h"

namespace torvyn {
namespace {

TextureBackend& backend() {
  static TextureBackend installed;
  return installed;
}

}  // namespace

void set_texture_backend(TextureBackend b) { backend() = b; }

Texture::Texture(const FigureImage& image, std::string name)
    : width_(image.width), height_(image.height), name_(std::move(name)) {
  if (backend().create) id_ = backend().create(image);
}

Texture::~Texture() {
  // The backend installed now must accept ids made by the one installed at construction.
  if (id_ != nullptr && backend().release) backend().release(id_);
}

}  // namespace torvyn
