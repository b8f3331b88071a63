#pragma once
// Decoding of the browser's JPEG pictures with libjpeg.
#include <QImage>
#include <string>

// Decodes the JPEG file at path into an RGB image.
// A missing, unreadable, empty, truncated or otherwise damaged file throws IoError.
QImage LoadJpeg(const std::string& path);
