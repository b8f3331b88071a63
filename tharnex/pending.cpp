// Operations still being written.
#include "tharnex/tharnex.h"

namespace tharnex {
// The full parameter list lets callers compile and link against the declaration; the parameters
// stay unnamed because the body throws Error without reading them.
void main_map(const std::string&, const std::string&, bool, bool, bool, bool) { throw Error("main_map: not available yet"); }
void main_colony(std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                 std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                 std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                 const std::string&, const std::string&, const std::string&, const std::string&) {
    // The vectors come in by non-const reference; throwing here leaves the caller's lists as they
    // were.
    throw Error("main_colony: not available yet");
}
void update_data(const std::string&, uint8_t) { throw Error("update_data: not available yet"); }
}  // namespace tharnex
