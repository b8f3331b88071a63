#include "browser/editing.h"

#include "sector/notes.h"
#include "sector/record_file.h"
#include "sector/sector_files.h"
#include "sector/text.h"

namespace {

template <typename R>
RenameResult Rename(const std::string& base, int32_t index, const std::string& name) {
    try {
        RecordFile<R> f(base + R::kExtension, RecordFile<R>::Mode::ReadWrite);
        auto r = f.read(index);
        if (!r) return RenameResult::NotRenamable;
        r->name = name;
        f.write(index, *r);
        f.flush();
        return RenameResult::Written;
    } catch (const IoError&) {
        return RenameResult::NotRenamable;
    }
}

}  // namespace

RenameResult RenameRecord(const std::string& base, PageKind page, int32_t index, const std::string& utf8Name) {
    if (page == PageKind::Colony || index < 0) return RenameResult::NotRenamable;
    const auto encoded = Utf8ToCp1252(utf8Name);
    if (!encoded) return RenameResult::Unencodable;
    const std::string name = CutTo(*encoded, kRenameLength);
    switch (page) {
    case PageKind::Planets: return Rename<PlanetRecord>(base, index, name);
    case PageKind::Moons: return Rename<MoonRecord>(base, index, name);
    case PageKind::Stars: return Rename<SystemRecord>(base, index, name);
    case PageKind::Aliens: return Rename<AlienRecord>(base, index, name);
    case PageKind::Colony: break;
    }
    return RenameResult::NotRenamable;
}

std::vector<std::string> LoadNotes(const std::string& base) { return ReadNotes(base + ext::Cmt); }

void SaveNotes(const std::string& base, const std::vector<std::string>& lines) { WriteNotes(base + ext::Cmt, lines); }
