#include "sector/sector_writer.h"

#include <filesystem>
#include <random>

#include "sector/commit.h"

namespace {

// Every file a new sector starts with, .sun first: once .sun has its name the sector can be
// locked, and the next program to lock it finishes a birth that was interrupted.
constexpr const char* kBornFiles[] = {ext::Sun, ext::Pln, ext::Mon, ext::Aln, ext::Nam,
                                      ext::Col, ext::Con, ext::Emp, ext::Cmt};

std::string BuildBase(const std::string& base) {
    std::random_device rd;
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (;;) {
        std::string tail(6, 'x');
        for (char& c : tail) c = kChars[rd() % (sizeof kChars - 1)];
        const std::string build = base + ".saving-" + tail;
        std::error_code ec;
        if (!std::filesystem::exists(build + ext::Sun, ec)) return build;
    }
}

void RemoveBuild(const std::string& build) {
    for (const char* e : kBornFiles) ::unlink(SectorPath(build, e).c_str());
}

}  // namespace

SectorAlreadyExists::SectorAlreadyExists(const std::string& base)
    : IoError("create", base, "the sector already exists") {}

SectorWriter::SectorWriter(const std::string& base, const std::string& sectorName, SectorStart start) : base_(base) {
    if (base.empty() || !std::filesystem::path(base).has_filename()) {
        throw IoError("create the sector", base, "a sector's base name must end in a file name, not a folder");
    }
    folder_.emplace(base);
    // An interrupted birth is finished (or undone), and what a killed one left removed, before
    // anything is looked at. Without a .sun nobody else can hold the sector's lock.
    std::error_code ec;
    if (!std::filesystem::exists(SectorPath(base, ext::Sun), ec)) SettleSector(base);
    else if (HasPendingCommit(base)) SectorLock settle(base);
    const bool exists = SectorExists(base);
    if (exists && start == SectorStart::New) throw SectorAlreadyExists(base);
    if (exists && start == SectorStart::Append) {
        folder_.reset();
        // A sector some of whose files are missing gets them (never at the cost of those there).
        const SectorLock lock(base, SunMissing::Create);
        EnsureSectorForAppend(base, sectorName);
        files_.emplace(base);
        return;
    }
    if (exists) old_.emplace(base);  // a writer of the old sector refuses us before we build
    build_ = BuildBase(base);
    try {
        const SectorLock building(build_, SunMissing::Create);
        StartSector(build_, sectorName);
        files_.emplace(build_);
    } catch (const IoError& e) {
        files_.reset();
        RemoveBuild(build_);
        throw named(e);
    } catch (...) {
        files_.reset();
        RemoveBuild(build_);
        throw;
    }
}

SectorWriter::~SectorWriter() {
    files_.reset();
    if (!build_.empty()) RemoveBuild(build_);
}

IoError SectorWriter::named(const IoError& e) const {
    if (build_.empty() || e.path().compare(0, build_.size(), build_) != 0) return e;
    return WithPath(e, base_ + e.path().substr(build_.size()));
}

void SectorWriter::committed() {
    if (build_.empty()) return;
    try {
        files_->flush();
        SectorCommit birth(base_, SectorCommit::FolderHeld{});
        for (const char* e : kBornFiles) birth.replaceWith(SectorPath(base_, e), SectorPath(build_, e));
        // A sector started afresh has none of the old one's companions.
        for (const std::string& companion : CompanionFiles(base_)) birth.remove(companion);
        birth.commit();
    } catch (const IoError& e) {
        throw named(e);
    }
    build_.clear();
    folder_.reset();
    old_.reset();
}

void SectorWriter::close() {
    if (files_) files_->close();
}
