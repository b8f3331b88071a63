#pragma once
// A plain UTF-8 text file written from start to end: reports and exports. It is written to a
// temporary beside its name and put in place whole at close() (common/output_file.h); one never
// closed leaves no file. Every failure throws IoError naming the file.
#include <string>
#include <string_view>

#include "common/output_file.h"

namespace display {

class TextFile {
public:
    explicit TextFile(std::string path, Existing existing = Existing::Replace);
    TextFile& operator<<(std::string_view text);
    // The text followed by a line end.
    void line(std::string_view text = {});
    // Puts the file in place; a write the system refused shows here at the latest.
    void close();
    // Writes out and flushes what is held, for a caller that puts several files in place at
    // once (CommitOutputs over their output()).
    void finish();
    OutputFile& output() { return out_; }
    const std::string& path() const { return out_.path(); }

private:
    void spill();
    OutputFile out_;
    std::string held_;
};

}  // namespace display
