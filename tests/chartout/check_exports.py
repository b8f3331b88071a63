#!/usr/bin/env python3
"""Reads chartout's exports of the fixture sector back with real readers: Python's csv
module, the jsonschema validator against docs/export-schema.json, StarPlot's starconvert,
and a tokenizer for Celestia's catalogue grammar (Celestia is not packaged in Debian 12).
usage: check_exports.py BIN_DIR SCHEMA WORK_DIR"""
import csv, json, os, re, shutil, subprocess, sys

import jsonschema

bindir, schema_path, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
base = os.path.join(work, "kors")
out = os.path.join(work, "out")
subprocess.run([os.path.join(bindir, "chartout-fixture"), base], check=True)
subprocess.run([os.path.join(bindir, "chartout"), "--format", "chv,stc,ssc,starplot,csv,json,jsonl", base, out],
               check=True)

SYSTEM = 'Vand"ar, <&> é'
PLANET = 'Terra, "Nova" <ü>'
MOON = 'Mond & Co, Ø'
RACE = 'Ölk "Folk", <&>'
SECTOR = 'Kors, "Rim" <&> Ärger'
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def read_csv(kind):
    with open(os.path.join(out, f"kors_{kind}.csv"), newline="", encoding="utf-8") as f:
        raw = f.read()
    expect("\r\n" in raw and "\n" not in raw.replace("\r\n", ""), f"{kind}.csv: CRLF line ends only")
    return list(csv.DictReader(raw.splitlines(keepends=True)))


def read_jsonl(kind):
    with open(os.path.join(out, f"kors_{kind}.jsonl"), encoding="utf-8") as f:
        return [json.loads(line) for line in f]


def csv_value(v):
    """The CSV text a JSON value is written as."""
    if v is None:
        return ""
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


def same(csv_row, obj, what):
    for key, text in csv_row.items():
        expect(key in obj, f"{what}: JSON lacks {key}")
        if key in obj:
            j = obj[key]
            if isinstance(j, float):
                expect(text != "" and abs(float(text) - j) <= 1e-12 * max(1, abs(j)), f"{what}.{key}: {text} vs {j}")
            else:
                expect(text == csv_value(j), f"{what}.{key}: {text!r} vs {j!r}")


def no_duplicate_keys(pairs):
    """json.load hook: readers keep only the last of two equal keys, so a repeated key loses data."""
    keys = [k for k, _ in pairs]
    expect(len(keys) == len(set(keys)), f"duplicate keys in {keys}")
    return dict(pairs)


# ---- CSV read back: the fixture's values, and the same values as the JSON Lines ----
systems, stars, planets = read_csv("systems"), read_csv("stars"), read_csv("planets")
moons, races, colonies = read_csv("moons"), read_csv("races"), read_csv("colonies")
expect([s["name"] for s in systems] == [SYSTEM, "", ""], f"system names {[s['name'] for s in systems]}")
expect([(s["x_pc"], s["y_pc"], s["z_pc"]) for s in systems] == [("10", "5", "0"), ("11", "5", "1"), ("-3", "-4", "0")],
       "system cells")
expect([s["spectral_class"] for s in stars] == ["G2 V", "M3 V", "K5 V", "Nebula"], "spectral classes")
expect(stars[1]["distance_from_primary_au"] == "4" and stars[0]["distance_from_primary_au"] == "", "companion distance")
expect(stars[0]["luminosity_sun"] == "1" and stars[2]["luminosity_sun"] == "0.16", "float fields as written")
terra = planets[0]
expect(terra["name"] == PLANET and terra["type"] == "Terran" and terra["type_code"] == "10", "terra")
expect(terra["diameter_km"] == "12000" and terra["orbit_radius_au"] == "1" and terra["eccentricity"] == "0.017",
       "terra numbers")
expect(terra["native_race_id"] == "0" and terra["colony"] == "1" and terra["characteristics"] == "Int. Lifeforms",
       "terra links")
expect(planets[1]["belt"] == "1" and planets[1]["diameter_km"] == "" and planets[1]["belt_width_au"] == "0.5", "belt")
expect(planets[2]["pressure_atm"] == "900", "giant pressure")
expect([m["name"] for m in moons] == [MOON, ""] and moons[1]["ring"] == "1", "moons")
expect(moons[0]["orbit_radius_km"] == "400000", "moon orbit")
expect(races[0]["name"] == RACE and races[0]["home_system_id"] == "0" and races[0]["lifespan_years"] == "80", "race")
expect(colonies[0]["allegiance_id"] == "" and colonies[0]["colony_age_centuries"] == "", "colony nulls")
expect(colonies[0]["system_id"] == "0", "colony system")

lines = read_jsonl("systems")
flat_stars = [st for s in lines for st in s["stars"]]
flat_planets = [p for st in flat_stars for p in st["planets"]]
flat_moons = [m for p in flat_planets for m in p["moons"]]
for kind, rows, objs in [("system", systems, lines), ("star", stars, flat_stars), ("planet", planets, flat_planets),
                         ("moon", moons, flat_moons), ("race", races, read_jsonl("races")),
                         ("colony", colonies, read_jsonl("colonies"))]:
    expect(len(rows) == len(objs), f"{kind}: {len(rows)} CSV rows, {len(objs)} JSON objects")
    for i, (r, o) in enumerate(zip(rows, objs)):
        same(r, o, f"{kind}[{i}]")

# ---- JSON: the document and every JSON Lines value validate against the schema ----
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
validator = jsonschema.Draft202012Validator
validator.check_schema(schema)
with open(os.path.join(out, "kors.json"), encoding="utf-8") as f:
    doc = json.load(f, object_pairs_hook=no_duplicate_keys)
for e in validator(schema).iter_errors(doc):
    failures.append(f"kors.json: {e.message} at {list(e.path)}")
expect(doc["sector"]["name"] == SECTOR, "document sector name")
expect(doc["systems"] == lines, "document systems equal the JSON Lines")
expect(doc["races"] == read_jsonl("races") and doc["colonies"] == read_jsonl("colonies"),
       "document races and colonies equal the JSON Lines")
for kind, defn in [("systems", "system"), ("races", "race"), ("colonies", "colony")]:
    sub = dict(schema, **{"$ref": f"#/$defs/{defn}"})
    for k in ("type", "properties", "required", "additionalProperties"):
        sub.pop(k, None)
    for obj in read_jsonl(kind):
        for e in validator(sub).iter_errors(obj):
            failures.append(f"{kind}.jsonl: {e.message}")

# ---- A generated sector with civilisations: the document read back by a JSON parser holds the
# same races and colonies as the CSV, and no key twice (readers keep only the last of two) ----
civ = os.path.join(work, "civ")
subprocess.run([os.path.join(bindir, "vandor-cli"), "--seed", "3", "--size", "12", "--density", "30", "--names",
                "--quiet", civ], check=True, stdout=subprocess.DEVNULL)
subprocess.run([os.path.join(bindir, "polisium"), "--batch", "--seed", "3", civ], check=True, stdout=subprocess.DEVNULL)
expect(os.path.getsize(civ + ".col") > 0 and os.path.getsize(civ + ".con") > 0, "the history made colonies and contacts")
subprocess.run([os.path.join(bindir, "polisium"), "--trade", civ], check=True, stdout=subprocess.DEVNULL)
civ_out = os.path.join(work, "civ_out")
subprocess.run([os.path.join(bindir, "chartout"), "--format", "csv,json", civ, civ_out], check=True,
               stdout=subprocess.DEVNULL)
with open(os.path.join(civ_out, "civ.json"), encoding="utf-8") as f:
    civ_doc = json.load(f, object_pairs_hook=no_duplicate_keys)
for e in validator(schema).iter_errors(civ_doc):
    failures.append(f"civ.json: {e.message} at {list(e.path)}")
expect(len(civ_doc.get("trade_worlds", [])) > 0 and len(civ_doc.get("trade_lanes", [])) > 0,
       "civ.json: the stored trade's worlds and lanes")
for kind, key in [("race", "races"), ("colony", "colonies"), ("trade world", "trade_worlds"), ("trade lane", "trade_lanes")]:
    with open(os.path.join(civ_out, f"civ_{key}.csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    expect(len(rows) > 0, f"civ: no {key} in the CSV")
    expect(len(rows) == len(civ_doc[key]), f"civ {key}: {len(rows)} CSV rows, {len(civ_doc[key])} JSON objects")
    for i, (r, o) in enumerate(zip(rows, civ_doc[key])):
        same(r, o, f"civ {kind}[{i}]")

# ---- The hex map of the same sector: SVG through xmllint and rsvg-convert, the PDFs through
# pdfinfo, the sector files through the csv reader with tabs; owners carry their codes ----
map_out = os.path.join(work, "map_out")
subprocess.run([os.path.join(bindir, "chartout"), "--format", "map-svg,map-png,poster,booklet,sector",
                "--map", "jump=2,tile=Letter,width=1200", civ, map_out], check=True, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL)
svg = os.path.join(map_out, "civ_map.svg")
expect(subprocess.run(["xmllint", "--noout", svg]).returncode == 0, "map SVG is well-formed XML")
expect(subprocess.run(["rsvg-convert", "-o", os.path.join(work, "svg.png"), svg]).returncode == 0, "map SVG renders")
with open(os.path.join(map_out, "civ_map.png"), "rb") as f:
    head = f.read(24)
expect(head[:8] == b"\x89PNG\r\n\x1a\n" and int.from_bytes(head[16:20], "big") == 1200, "PNG 1200 pixels across")
for pdf, paper in [("civ_poster.pdf", "letter"), ("civ_booklet.pdf", "A4")]:
    info = subprocess.run(["pdfinfo", os.path.join(map_out, pdf)], capture_output=True, text=True).stdout
    pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    expect(pages >= 1 and f"({paper})" in info, f"{pdf}: {pages} pages of {paper}: {info}")
tabs = sorted(f for f in os.listdir(map_out) if f.endswith(".tab"))
expect(tabs == ["civ_sector_1_1.tab"], f"a 12-parsec sector fits one block: {tabs}")
with open(os.path.join(map_out, tabs[0]), newline="", encoding="utf-8") as f:
    reader = csv.DictReader(f, delimiter="\t")
    rows = list(reader)
expect(reader.fieldnames[:9] == ["Hex", "Name", "UWP", "Bases", "Remarks", "Zone", "PBG", "Allegiance", "Stars"],
       f"sector file columns {reader.fieldnames}")
expect(len(rows) > 20, f"sector file rows: {len(rows)}")
for r in rows:
    expect(re.fullmatch(r"(0[1-9]|1[0-2])(0[1-9]|1[0-2])", r["Hex"]) is not None, f"hex {r['Hex']} inside 12 x 12")
    expect(re.fullmatch(r"[A-EX][0-9A-F]{6}-[0-9A-F]", r["UWP"]) is not None, f"world code {r['UWP']}")
    expect(re.fullmatch(r"[A-Z][a-z]", r["Allegiance"]) is not None, f"allegiance {r['Allegiance']}")
owned = {r["Allegiance"] for r in rows} - {"Na"}
with open(os.path.join(map_out, tabs[0][:-4] + ".xml"), encoding="utf-8") as f:
    meta = f.read()
expect(owned and all(f'Code="{code}"' in meta for code in owned), f"every allegiance named in the metadata: {owned}")

# The borders of another year: at the chronicle's start only the home worlds are held.
def owned_hexes(extra):
    where = os.path.join(work, "map_year")
    shutil.rmtree(where, ignore_errors=True)
    subprocess.run([os.path.join(bindir, "chartout"), "--format", "sector", *extra, civ, where], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(where, "civ_sector_1_1.tab"), newline="", encoding="utf-8") as f:
        held = {r["Hex"] for r in csv.DictReader(f, delimiter="\t") if r["Allegiance"] != "Na"}
    with open(os.path.join(where, "civ_sector_1_1.xml"), encoding="utf-8") as f:
        return held, f.read()
early, early_meta = owned_hexes(["--map", "year=-100000"])
now, _ = owned_hexes([])
expect(0 < len(early) <= len(now), f"held hexes: {len(early)} at the start, {len(now)} now")
expect(re.search(r"<Name>[^<]*, year -?\d+</Name>", early_meta) is not None, "the year in the sector's name")

# ---- StarPlot: the real starconvert reads the export and finds every star ----
conv = subprocess.run(["starconvert", os.path.join(out, "kors.starplot.layout"), os.path.join(out, "kors.starplot.txt"),
                       os.path.join(work, "kors.stars")], capture_output=True, text=True)
expect(conv.returncode == 0, f"starconvert exit {conv.returncode}: {conv.stderr}")
with open(os.path.join(work, "kors.stars"), encoding="utf-8") as f:
    converted = f.read()
expect("***" not in converted, "starconvert complained: " + "\n".join(l for l in converted.splitlines() if "***" in l))
names = re.findall(r"^\$ (.*);$", converted, re.M)
ours = [n for n in names if n != "Sun, Sol"]
expect(len(ours) == 3, f"starconvert found {len(ours)} of 3 stars: {names}")  # two of system 0, one of system 1
expect(SYSTEM.replace(",", "") + " A" in ours, f"StarPlot name {ours}")
# starconvert keeps three significant figures of a distance: the sector lies around the Sun, so
# the systems keep their depth (distinct distances, each within a light year of the true one).
records = re.findall(r"^\$ (.*);\n\s+[^;]*;[^;]*; ([0-9.]+);", converted, re.M)
dist = {n: float(d) for n, d in records if n != "Sun, Sol"}
expect(len(set(dist.values())) == len(set(n.rsplit(" ", 1)[0] if n.endswith((" A", " B")) else n for n in dist)),
       f"StarPlot distances collapse: {dist}")
expect(all(d < 100 for d in dist.values()), f"StarPlot distances far from the Sun: {dist}")

# ---- Celestia: catalogue grammar, required keys, names resolve ----
TOKEN = re.compile(r'\s*(?:#[^\n]*|"((?:[^"\\]|\\.)*)"|([{}\[\]])|([A-Za-z_][A-Za-z0-9_]*)|(-?[0-9.]+(?:e[-+]?[0-9]+)?))', re.S)


def tokens(text):
    pos, toks = 0, []
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m or m.end() == pos:
            if text[pos:].strip() == "":
                break
            raise ValueError(f"bad token at {text[pos:pos + 30]!r}")
        pos = m.end()
        if m.group(1) is not None:
            toks.append(("str", re.sub(r"\\(.)", r"\1", m.group(1))))
        elif m.group(2):
            toks.append(("punct", m.group(2)))
        elif m.group(3):
            toks.append(("name", m.group(3)))
        elif m.group(4):
            toks.append(("num", float(m.group(4))))
    return toks


def group(toks, i):
    """Parses { key value ... } into a dict; returns (dict, next index)."""
    assert toks[i] == ("punct", "{"), toks[i]
    i += 1
    d = {}
    while toks[i] != ("punct", "}"):
        kind, key = toks[i]
        assert kind == "name", toks[i]
        i += 1
        if toks[i] == ("punct", "{"):
            d[key], i = group(toks, i)
        elif toks[i] == ("punct", "["):
            j = toks.index(("punct", "]"), i)
            d[key] = [t[1] for t in toks[i + 1:j]]
            i = j + 1
        else:
            d[key] = toks[i][1]
            i += 1
    return d, i + 1


def entries(path, header_strings):
    with open(path, encoding="utf-8") as f:
        toks = tokens(f.read())
    i, out_ = 0, []
    while i < len(toks):
        kind = "Star"
        if toks[i][0] == "name":
            kind = toks[i][1]
            i += 1
        names_ = []
        while toks[i][0] == "str":
            names_.append(toks[i][1])
            i += 1
        expect(len(names_) == header_strings, f"{path}: header {names_}")
        props, i = group(toks, i)
        out_.append((kind, names_, props))
    return out_


known = set()
for kind, names_, props in entries(os.path.join(out, "kors.stc"), 1):
    aliases = names_[0].split(":")
    known.update(aliases)
    if kind == "Barycenter":
        expect({"RA", "Dec", "Distance"} <= props.keys(), f"barycentre {aliases[0]} position")
    else:
        expect("SpectralType" in props and "AbsMag" in props, f"star {aliases[0]} class")
        expect({"RA", "Dec", "Distance"} <= props.keys() or props.get("OrbitBarycenter") in known,
               f"star {aliases[0]} placed")
        if "EllipticalOrbit" in props:
            o = props["EllipticalOrbit"]
            expect(o["Period"] > 0 and o["SemiMajorAxis"] > 0, f"{aliases[0]} orbit")
expect(f"{SECTOR} {SYSTEM}".replace(":", " ") in known, f"user name as alias: {known}")
bodies = {}
for kind, (name, parent), props in entries(os.path.join(out, "kors.ssc"), 2):
    path = parent.split("/")
    expect(path[0] in known and all(p in bodies for p in path[1:]), f"{name}: parent {parent} unknown")
    bodies[name] = props
    expect(props["Radius"] > 0 and props["EllipticalOrbit"]["Period"] > 0, f"{name} size and orbit")
    expect(0 <= props["EllipticalOrbit"].get("Eccentricity", 0) < 1, f"{name} eccentricity")
expect(PLANET in bodies and MOON in bodies, f"named bodies {list(bodies)}")
expect("Rings" in bodies.get(PLANET, {}), "terra's ring")
expect(abs(bodies[MOON]["EllipticalOrbit"]["Period"] - 31.9) < 0.1, "moon period (check value 31.9 days)")
expect(len(bodies) == 3, f"terra, its moon and the giant; belts left out: {list(bodies)}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("all exports read back")
