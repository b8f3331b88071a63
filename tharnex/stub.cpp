// Temporary bodies so the interface links while the library is written.
#include "tharnex/tharnex.h"

namespace tharnex {
namespace {
// Gives the functions of tharnex.h placeholder bodies. The log, map, race, colony and upgrade
// operations throw through NotReady, while the recomputations return zeros. GameSystemName and
// set_print_sink do real work, and tharnex_ini returns without effect.
[[noreturn]] void NotReady() { throw Error("libtharnex: operation not available yet"); }
PrintSink g_sink;
}  // namespace

std::string_view GameSystemName(uint8_t g) {
    static constexpr std::string_view names[] = {"Standard", "Alternity", "Battlelords", "Gurps", "SpaceMaster", "Fuzion"};
    // The code indexes the list directly, so the order of the names is the numbering: 5 gives
    // "Fuzion", 6 an empty view. The bound must change together with the list.
    return g < 6 ? names[g] : std::string_view{};
}
void set_print_sink(PrintSink sink) { g_sink = std::move(sink); }
void main_starlog(const std::string&, const std::string&, int32_t, uint8_t, uint8_t) { NotReady(); }
void main_alienlog(const std::string&, uint16_t, uint8_t, uint8_t, std::ostream&) { NotReady(); }
void main_map(const std::string&, const std::string&, bool, bool, bool, bool) { NotReady(); }
void tharnex_ini() {}
void main_alien(int16_t, uint8_t, uint8_t, float, bool, const std::string&, int32_t, bool, uint8_t) { NotReady(); }
void main_colony(std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                 std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                 std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&, std::vector<int32_t>&,
                 const std::string&, const std::string&, const std::string&, const std::string&) { NotReady(); }
void update_data(const std::string&, uint8_t) { NotReady(); }
// All three outputs are assigned, so a caller that passes uninitialised variables still reads
// defined values.
void gravity_calcul(uint8_t, int32_t, float& m, float& e, float& g) { m = e = g = 0; }
float oxygene_calcul(uint8_t, uint8_t, uint8_t, float) { return 0; }
int32_t orbit_calcul(int16_t, float) { return 0; }
void temp_var(int32_t& d, int32_t& n, int16_t, uint8_t, int32_t, int16_t, const SystemRecord&, uint8_t) { d = n = 0; }
float magnetic_calcul(bool, uint8_t, uint8_t, float, int32_t) { return 0; }
}  // namespace tharnex
