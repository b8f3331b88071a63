#pragma once
// A system's, planet's or moon's values read straight from its record's bytes, at the offsets
// of the shared layout: a pass over millions of records reads the few fields it uses and
// decodes a whole record only for the verdicts.
#include <algorithm>
#include <string>

#include "locatrix/search/search.h"
#include "locatrix/search/world_verdicts.h"
#include "sector/byte_io.h"
#include "sector/codes.h"
#include "sector/record_layout.h"
#include "sector/records.h"
#include "sector/text.h"

namespace locatrix {

inline std::string RawName(const uint8_t* rec, size_t offset, size_t chars) {
    return rec[offset] == 0 ? std::string() : Cp1252ToUtf8(byteio::GetString(rec, offset, chars));
}

inline SystemValues SystemValuesFrom(const uint8_t* rec, int32_t system, bool withName) {
    namespace f = at::system;
    SystemValues v;
    v.record = system;
    v.x = byteio::Get<int16_t>(rec, f::x);
    v.y = byteio::Get<int16_t>(rec, f::y);
    v.z = byteio::Get<int16_t>(rec, f::z);
    v.starCount = rec[f::star_count];
    // Only the stars present count; the record keeps rolled types of absent companions.
    for (int i = 0; i < std::min<int>(v.starCount, kMaxStars); ++i) v.starType[static_cast<size_t>(i)] = rec[f::star_type + i];
    byteio::GetArray(rec, f::star_subclass, v.starSubclass);
    if (withName) v.name = RawName(rec, f::name, f::name_chars);
    return v;
}

template <typename R>
void SetVerdicts(WorldValues& v, const uint8_t* rec) {
    R r;
    Decode(rec, r);
    const WorldVerdict verdict = VerdictOf(r);
    v.gravity = verdict.gravity;
    v.air = verdict.air;
    v.habitable = verdict.habitable;
}

inline WorldValues PlanetValuesFrom(const uint8_t* rec, int32_t planet, bool withName, bool verdicts) {
    namespace f = at::planet;
    WorldValues v;
    v.record = planet;
    v.owner = byteio::Get<int32_t>(rec, f::system_id);
    v.type = rec[f::planet_type];
    v.atmosphere = rec[f::atmosphere];
    v.composition = rec[f::atmosphere_comp];
    v.water_pct = rec[f::water_pct];
    v.flags = rec[f::flags];
    v.temperature = byteio::Get<int16_t>(rec, f::temperature);
    byteio::GetArray(rec, f::characteristics, v.characteristics);
    v.race = HasNativeRace(v.characteristics) ? byteio::Get<int32_t>(rec, f::alien_id) : -1;
    if (withName) v.name = RawName(rec, f::name, f::name_chars);
    if (verdicts) SetVerdicts<PlanetRecord>(v, rec);
    return v;
}

inline WorldValues MoonValuesFrom(const uint8_t* rec, int32_t moon, bool withName, bool verdicts) {
    namespace f = at::moon;
    WorldValues v;
    v.moon = true;
    v.record = moon;
    v.owner = byteio::Get<int32_t>(rec, f::planet_id);
    v.type = rec[f::moon_type];
    v.atmosphere = rec[f::atmosphere];
    v.composition = rec[f::atmosphere_comp];
    v.water_pct = rec[f::water_pct];
    v.flags = rec[f::flags];
    v.temperature = byteio::Get<int16_t>(rec, f::temperature);
    if (withName) v.name = RawName(rec, f::name, f::name_chars);
    if (verdicts) SetVerdicts<MoonRecord>(v, rec);
    return v;
}

}  // namespace locatrix
