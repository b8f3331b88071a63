#pragma once
// The picture each file name shows.
#include "tools/renderer/image.h"

#include <string_view>

// Paints the picture of one of the names listed in pictures/picture_names.h at
// its listed size. Throws std::invalid_argument for any other name.
Image RenderPicture(std::string_view fileName);
