#pragma once
// One figure as the pages show it.
#include <memory>
#include <string>

#include "compute/render.h"

namespace torvyn {

struct FigureView {
  std::string slug;
  std::string title;
  std::string caption;
  std::string svg;  // kept to draw the figure again in the other theme
  std::shared_ptr<const FigureImage> image;  // shared by copies; null when drawing failed
};

}  // namespace torvyn
