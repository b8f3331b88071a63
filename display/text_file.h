#pragma once
// A plain UTF-8 text file written from start to end: reports and exports. Every failure throws
// IoError naming the file.
#include <fstream>
#include <string>
#include <string_view>

namespace display {

class TextFile {
public:
    explicit TextFile(std::string path);
    TextFile& operator<<(std::string_view text);
    // The text followed by a line end.
    void line(std::string_view text = {});
    // Closes the file; a write the system refused shows here at the latest.
    void close();
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream out_;
};

}  // namespace display
