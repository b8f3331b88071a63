/*
 * Gives the browser tests a small sector on disk and a library without real calculations. A test
 * makes a SmallSector, changes its records in memory if it needs to, and calls write(), after
 * which the code under test reads the files. FakeLibrary answers from fields the test can set and
 * logs its calls as text, so a test can check which calls were made, in which order and with what
 * main arguments.
 */
#pragma once
// Sector fixtures written record by record with the codecs, in a fresh temporary directory,
// and a library stand-in that records its calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/library.h"
#include "tests/support/sector_builder.h"
#include "tests/support/temp_dir.h"

template <typename R>
std::vector<R> Records(const std::string& base) {
    return ReadRecords<R>(base);
}

// Writes the name file as a single record. The version is a parameter without a default, so a
// caller has to say which format the sector claims to be.
inline void WriteHeader(const std::string& base, int32_t version, const std::string& name = "Test sector",
                        uint8_t kind = 0) {
    NameRecord h;
    h.record_kind = kind;
    h.format_version = version;
    h.sector_name = name;
    WriteRecords<NameRecord>(base, {h});
}

// A small sector: two systems, the first of three stars with planets 0..5, planet 0 with two
// moons (the second a ring) and a race; one colony; one empire.
struct SmallSector : SectorRecords {

    // The counts and first indexes must agree with the planets added below: star 0 has planets 0
    // and 1, star 1 has 2 to 4, star 2 has 5, and the second system begins at 6. A change to one
    // of them needs the others changed too.
    SmallSector() {
        SystemRecord s;
        s.star_count = 3;
        s.star_type = {5, 7, 9};
        s.star_subclass = {2, 4, 0};
        s.planet_count = {2, 3, 1};
        s.first_planet = {0, 2, 5};
        s.star_mass = {1.0f, 0.4f, 0.6f};
        s.luminosity = {1.0f, 0.05f, 0.0005f};
        s.name = "Sol";
        systems.push_back(s);
        SystemRecord t;
        t.star_count = 1;
        t.star_type = {15, 0, 0};
        t.planet_count = {1, 0, 0};
        t.first_planet = {6, 0, 0};
        t.name = "Cloud";
        systems.push_back(t);
        // Planets 0 to 5 belong to system 0 and planet 6 to system 1. The orbits run from 10 to
        // 70, so each planet can be told by its radius as well as by its name.
        for (int i = 0; i < 7; ++i) {
            PlanetRecord p;
            p.system_id = i < 6 ? 0 : 1;
            p.planet_type = 2;
            p.orbit_radius = static_cast<int16_t>(10 * (i + 1));
            p.name = "P" + std::to_string(i);
            planets.push_back(p);
        }
        planets[0].planet_type = 10;
        planets[0].moon_count = 2;
        planets[0].first_moon = 0;
        planets[0].characteristics[2] = 0x04;  // 19 Int. Lifeforms
        planets[0].alien_id = 0;
        planets[0].flags = 0x08;               // colony
        MoonRecord m;
        m.planet_id = 0;
        m.moon_type = 2;
        m.name = "M0";
        moons.push_back(m);
        // The same record is changed and pushed again, so the second moon keeps planet_id 0.
        m.moon_type = 19;
        m.name = "R1";
        moons.push_back(m);
        AlienRecord a;
        a.planet_id = 0;
        a.name = "Zorg";
        races.push_back(a);
        ColonyRecord c;
        c.world_id = 0;
        c.world_kind = 1;
        c.race_id = 0;
        c.allegiance_id = 0;
        colonies.push_back(c);
        EmpireRecord e;
        e.military_power = 12;
        empires.push_back(e);
    }

    // Each kind of record is written, also the contacts, to which the constructor adds nothing.
    // Changes made to the records after this call do not reach the files.
    void write(const std::string& base, int32_t version = 8) const {
        WriteRecords(base, systems);
        WriteRecords(base, planets);
        WriteRecords(base, moons);
        WriteRecords(base, races);
        WriteRecords(base, colonies);
        WriteRecords(base, empires);
        WriteRecords(base, contacts);
        WriteHeader(base, version);
    }
};

// The results are public fields with plain defaults: a test sets them before the call and finds
// them unchanged in what the browser shows or stores.
class FakeLibrary : public BrowserLibrary {
public:
    std::vector<std::string> calls;
    GravityValues gravity{1.0f, 1118600.0f, 1.0f};
    double oxygen = 0.21;
    int32_t period = 365;
    TemperatureSwings swings{-12, 8};
    double field = 0.5;
    // What main_colony writes: colonies and the per-race holder values.
    std::vector<ColonyRecord> newColonies;
    int32_t economicPerRace = 100;
    std::vector<std::pair<std::string, std::string>> printed;

    void update_data(const std::string&, uint8_t version) override {
        calls.push_back("update_data " + std::to_string(version));
    }
    // The one call that also changes the sector: it writes newColonies, then sizes the holder
    // lists by the races on disk. With the one race of SmallSector they become {100} and {1}. The
    // race file must therefore exist before the call.
    void main_colony(EmpireHolders& h, const std::string& base) override {
        calls.push_back("main_colony");
        WriteRecords(base, newColonies);
        const size_t races = static_cast<size_t>(RecordCount(base + ".aln", AlienRecord::kSize));
        h.economic_power.assign(races, economicPerRace);
        h.planets.assign(races, 1);
    }
    GravityValues gravity_calcul(uint8_t, int32_t) override {
        calls.push_back("gravity");
        return gravity;
    }
    double oxygene_calcul(uint8_t, uint8_t, uint8_t, float) override {
        calls.push_back("oxygen");
        return oxygen;
    }
    int32_t orbit_calcul(int16_t radius, float mass) override {
        // The mass is cut to four characters to keep the log short: radius 10 and mass 1.0 give
        // "orbit 10 1.00".
        calls.push_back("orbit " + std::to_string(radius) + " " + std::to_string(mass).substr(0, 4));
        return period;
    }
    // Of all the arguments only the star is logged, which is enough to see which star of the
    // system was used.
    TemperatureSwings temp_var(int16_t, uint8_t, int32_t, int16_t, const SystemRecord&, uint8_t star) override {
        calls.push_back("temp_var " + std::to_string(star));
        return swings;
    }
    double magnetic_calcul(bool tidal, uint8_t, uint8_t, float, int32_t) override {
        calls.push_back(std::string("magnetic ") + (tidal ? "tidal" : "free"));
        return field;
    }
    // Logs file, system, game and output in this order, the output as its number; no file is
    // written.
    void main_starlog(const std::string&, const std::string& file, int32_t system, uint8_t game,
                      LogOutput output) override {
        calls.push_back("starlog " + file + " " + std::to_string(system) + " " + std::to_string(game) + " " +
                        std::to_string(static_cast<int>(output)));
    }
    // Returns a title and a text that names the system, so a test can tell whose log reached the
    // printer.
    std::pair<std::string, std::string> print_starlog(const std::string&, int32_t system, uint8_t game) override {
        calls.push_back("print " + std::to_string(system) + " " + std::to_string(game));
        return {"System log", "log of system " + std::to_string(system)};
    }
    void main_alienlog(const std::string&, uint16_t race, uint8_t game, LogOutput output,
                       const std::string& file) override {
        calls.push_back("alienlog " + file + " " + std::to_string(race) + " " + std::to_string(game) + " " +
                        std::to_string(static_cast<int>(output)));
    }
};
