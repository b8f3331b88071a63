#include "browser/editing.h"

#include <cstring>

#include "sector/byte_io.h"
#include "sector/notes.h"
#include "sector/record_file.h"
#include "sector/record_layout.h"
#include "sector/sector_files.h"
#include "sector/sector_lock.h"
#include "sector/text.h"

namespace {

// Only the name's bytes change; every other byte of the record stays as the file had it.
template <typename R>
RenameResult Rename(const std::string& base, int32_t index, size_t nameAt, size_t nameChars, const std::string& name) {
    const SectorLock lock(base);
    RawRecordFile f(R::kSize, base + R::kExtension, RawRecordFile::Mode::ReadWrite);
    uint8_t old[R::kSize];
    if (!f.read(index, old)) return RenameResult::NotRenamable;
    uint8_t renamed[R::kSize];
    std::memcpy(renamed, old, R::kSize);
    std::memset(renamed + nameAt, 0, nameChars + 1);
    byteio::PutString(renamed, nameAt, nameChars, name);
    try {
        f.write(index, renamed);
        f.close();
    } catch (const IoError&) {
        // A write cut short may have left the name half new: put the old bytes back, then
        // report the first failure, which is the one the user can act on.
        try {
            f.write(index, old);
            f.close();
        } catch (const IoError&) {
        }
        throw;
    }
    return RenameResult::Written;
}

}  // namespace

RenameResult RenameRecord(const std::string& base, PageKind page, int32_t index, const std::string& utf8Name) {
    if (page == PageKind::Colony || index < 0) return RenameResult::NotRenamable;
    const auto encoded = NameToCp1252(utf8Name);
    if (!encoded) return RenameResult::Unencodable;
    const std::string name = CutTo(*encoded, kRenameLength);
    switch (page) {
    case PageKind::Planets: return Rename<PlanetRecord>(base, index, at::planet::name, at::planet::name_chars, name);
    case PageKind::Moons: return Rename<MoonRecord>(base, index, at::moon::name, at::moon::name_chars, name);
    case PageKind::Stars: return Rename<SystemRecord>(base, index, at::system::name, at::system::name_chars, name);
    case PageKind::Aliens: return Rename<AlienRecord>(base, index, at::alien::name, at::alien::name_chars, name);
    case PageKind::Colony: break;
    }
    return RenameResult::NotRenamable;
}

std::vector<std::string> LoadNotes(const std::string& base) { return ReadNotes(base + ext::Cmt); }

void SaveNotes(const std::string& base, const std::vector<std::string>& lines) {
    const SectorLock lock(base);
    WriteNotes(base + ext::Cmt, lines);
}
