/*
 * Builds a Drive from the profile's [Drive X] section and answers volume questions from it.
 * fromProfile reads the common settings and checks sector and cluster sizes, then takes one of two
 * paths. A cdrom with device=sim:<preset> gets a simulated optical drive, optionally with a test
 * disc, a host tree and preset overrides. Every other drive gets a canonical host folder, created
 * if missing. Label and serial come from the disc in the tray when there is one, and the sizes
 * honour profile overrides before asking the disc or statvfs.
 */
#include "win/Drive.h"

#include "win/Codepage.h"
#include "win/Profile.h"

#include "sim/OpticalDrive.h"

#include <charconv>
#include <sys/statvfs.h>

namespace win {
namespace {

// The file-system flags GetVolumeInformationA reports.
constexpr DWORD FS_CASE_SENSITIVE = 0x1;
constexpr DWORD FS_CASE_IS_PRESERVED = 0x2;
constexpr DWORD FS_UNICODE_STORED_ON_DISK = 0x4;
constexpr DWORD FS_PERSISTENT_ACLS = 0x8;
constexpr DWORD FILE_READ_ONLY_VOLUME = 0x80000;

// E.g. "1A2B-3C4D" becomes the eight digits 1A2B3C4D. More than eight digits, no digits, or any
// non-hex character gives no serial, and serial() then derives one.
std::optional<DWORD> parseSerial(const std::string& text) {
    // "1A2B-3C4D" as Windows prints it, or plain hex digits.
    std::string digits;
    for (char c : text)
        if (c != '-') digits += c;
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    DWORD value = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (ec != std::errc{} || p != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// A missing key, read as -1, and any negative value both mean no override; zero is a real
// override.
std::optional<std::uint64_t> optionalBytes(const Profile& p, const std::string& section, const char* key) {
    auto v = p.getInt(section, key, -1);
    if (v < 0) return std::nullopt;
    return static_cast<std::uint64_t>(v);
}

}  // namespace

Drive::~Drive() = default;

std::string Drive::typeName(UINT type) {
    switch (type) {
    case DRIVE_REMOVABLE: return "removable";
    case DRIVE_FIXED: return "fixed";
    case DRIVE_REMOTE: return "remote";
    case DRIVE_CDROM: return "cdrom";
    case DRIVE_RAMDISK: return "ramdisk";
    default: return "none";
    }
}

// The comparison ignores case, so "CDROM" is accepted, and "none" maps to DRIVE_NO_ROOT_DIR.
std::optional<UINT> Drive::typeFromName(std::string_view name) {
    for (UINT t : {DRIVE_REMOVABLE, DRIVE_FIXED, DRIVE_REMOTE, DRIVE_CDROM, DRIVE_RAMDISK, DRIVE_NO_ROOT_DIR})
        if (ansiEqualNoCase(typeName(t), name)) return t;
    return std::nullopt;
}

std::unique_ptr<Drive> Drive::fromProfile(char letter, const Profile& profile,
                                          const std::filesystem::path& machineFolder, sim::Clock& clock,
                                          std::string* error) {
    const std::string section = std::string("Drive ") + ansiUpper(letter);
    if (!profile.hasSection(section)) return nullptr;
    // Every message starts with the section, e.g. "[Drive D] host= is missing", and error may be
    // null.
    auto fail = [&](const std::string& message) -> std::unique_ptr<Drive> {
        if (error) *error = "[" + section + "] " + message;
        return nullptr;
    };
    std::string typeText = profile.get(section, "type", "fixed");
    auto type = typeFromName(typeText);
    if (!type) return fail("type=" + typeText + " is not one of removable, fixed, remote, cdrom, ramdisk, none");
    // type=none returns null with no error, just like a missing section.
    if (*type == DRIVE_NO_ROOT_DIR) return nullptr;

    std::unique_ptr<Drive> d(new Drive());  // private constructor; owned at once
    d->letter_ = ansiUpper(letter);
    d->type_ = *type;
    d->readOnly_ = profile.getInt(section, "readOnly", 0) != 0;
    d->label_ = profile.get(section, "label", "");
    d->serial_ = parseSerial(profile.get(section, "serial", ""));
    d->maxNameLength_ = static_cast<DWORD>(profile.getInt(section, "maxNameLength", 255));
    // Optical drives default to 2048-byte sectors, one per cluster; all others default to 512-byte
    // sectors, eight per cluster.
    d->bytesPerSector_ = static_cast<DWORD>(profile.getInt(section, "bytesPerSector", *type == DRIVE_CDROM ? 2048 : 512));
    d->sectorsPerCluster_ = static_cast<DWORD>(profile.getInt(section, "sectorsPerCluster", *type == DRIVE_CDROM ? 1 : 8));
    // x & (x-1) clears the lowest set bit, so it is zero only for a power of two: 2048 passes and
    // 1000 fails.
    if (d->bytesPerSector_ == 0 || (d->bytesPerSector_ & (d->bytesPerSector_ - 1)) != 0)
        return fail("bytesPerSector must be a power of two");
    if (d->sectorsPerCluster_ == 0) return fail("sectorsPerCluster must be at least 1");
    d->totalOverride_ = optionalBytes(profile, section, "totalBytes");
    d->freeOverride_ = optionalBytes(profile, section, "freeBytes");

    std::string device = profile.get(section, "device", "");
    if (!device.empty()) {
        if (*type != DRIVE_CDROM) return fail("device= is only for type=cdrom");
        if (!device.starts_with("sim:")) return fail("device=" + device + " is not \"sim:<preset>\"");
        d->fileSystem_ = profile.get(section, "fs", "CDFS");
        // An optical drive whose section does not set maxNameLength gets 110 instead of the folder
        // default of 255.
        if (!profile.get(section, "maxNameLength")) d->maxNameLength_ = 110;
        auto model = sim::presetByName(device.substr(4));
        if (!model) return fail("device=" + device + ": no such drive preset");
        // Overrides of the preset's parameters (seekFullMs=, cacheKB=, errorBlocks=...).
        for (const auto& key : sim::modelParameterNames()) {
            auto value = profile.get(section, key);
            if (!value) continue;
            std::string why;
            if (!sim::setModelParameter(*model, key, *value, &why)) return fail(why);
        }
        std::string discName = profile.get(section, "disc", "test");
        // disc=none leaves disc_ null and gives the drive a not-ready reason; any other value
        // loads the test disc.
        if (!ansiEqualNoCase(discName, "none")) {
            auto disc = std::make_shared<sim::Disc>(sim::Disc::testDisc(
                static_cast<std::uint32_t>(profile.getInt(section, "testFileBlocks", 330000))));
            std::string discHost = profile.get(section, "discHost", "");
            if (!discHost.empty()) {
                // The disc's root mirrors a host folder under the machine folder, which is created
                // when missing.
                std::filesystem::path hostDir = machineFolder / discHost;
                std::error_code ec;
                std::filesystem::create_directories(hostDir, ec);
                disc->addHostTree("\\", hostDir);
            }
            // A label or serial set in the profile is written onto the disc, and label() and
            // serial() then read it from there.
            if (auto label = profile.get(section, "label")) disc->label = *label;
            if (d->serial_) disc->serial = *d->serial_;
            d->disc_ = disc;
        } else {
            d->notReady_ = "the tray is empty";
        }
        d->optical_ = std::make_shared<sim::OpticalDrive>(*model, clock, d->disc_);
        return d;
    }

    std::string hostText = profile.get(section, "host", "");
    // A remote drive without host= takes its folder from the [Network] key named by unc=; an
    // explicit host= is used as given.
    if (*type == DRIVE_REMOTE && hostText.empty()) {
        // A mapped network drive: its folder is the one of the connection.
        std::string unc = profile.get(section, "unc", "");
        if (auto share = profile.get("Network", unc)) hostText = *share;
        else return fail("unc=" + unc + " is not a connection of [Network]");
    }
    if (hostText.empty()) return fail("host= is missing");
    std::filesystem::path host = hostText;
    // A relative host is taken under the machine folder. canonical needs the folder to exist,
    // which is why the create step comes before it.
    if (host.is_relative()) host = machineFolder / host;
    std::error_code ec;
    std::filesystem::create_directories(host, ec);
    auto canonical = std::filesystem::canonical(host, ec);
    if (ec) return fail("host=" + hostText + ": " + ec.message());
    d->host_ = canonical;
    d->fileSystem_ = profile.get(section, "fs", *type == DRIVE_CDROM ? "CDFS" : "FAT");
    return d;
}

const sim::Disc* Drive::disc() const { return optical_ ? optical_->disc() : nullptr; }

std::string Drive::label() const {
    if (const sim::Disc* d = disc()) return d->label;
    return label_;
}

// The disc's serial comes first, then the profile's. Otherwise the letter's character code is
// added to a fixed base, so drives C and D differ by one.
DWORD Drive::serial() const {
    if (const sim::Disc* d = disc()) return d->serial;
    if (serial_) return *serial_;
    // A stable number made from the letter, so that two folder drives differ.
    return 0x1C2D0000u + static_cast<DWORD>(letter_);
}

// NTFS reports case sensitivity and ACLs whatever the drive type. Other cdrom file systems report
// case-sensitive and read-only, and everything else only preserves case.
DWORD Drive::fileSystemFlags() const {
    if (ansiEqualNoCase(fileSystem_, "NTFS"))
        return FS_CASE_SENSITIVE | FS_CASE_IS_PRESERVED | FS_UNICODE_STORED_ON_DISK | FS_PERSISTENT_ACLS;
    if (type_ == DRIVE_CDROM) return FS_CASE_SENSITIVE | FS_UNICODE_STORED_ON_DISK | FILE_READ_ONLY_VOLUME;
    return FS_CASE_IS_PRESERVED | FS_UNICODE_STORED_ON_DISK;
}

// An optical drive with no disc reports zero. A folder drive reports the host file system's blocks
// times fragment size, or zero when statvfs fails.
std::uint64_t Drive::totalBytes() const {
    if (totalOverride_) return *totalOverride_;
    if (isOptical()) {
        const sim::Disc* d = disc();
        return d ? std::uint64_t{d->totalBlocks()} * sim::kBlockSize : 0;
    }
    struct statvfs st {};
    if (host_.empty() || ::statvfs(host_.c_str(), &st) != 0) return 0;
    return std::uint64_t{st.f_blocks} * st.f_frsize;
}

// A cdrom reports no free space unless overridden. f_bavail counts only the blocks available to
// unprivileged users, not every free block.
std::uint64_t Drive::freeBytes() const {
    if (freeOverride_) return *freeOverride_;
    if (type_ == DRIVE_CDROM) return 0;
    struct statvfs st {};
    if (host_.empty() || ::statvfs(host_.c_str(), &st) != 0) return 0;
    return std::uint64_t{st.f_bavail} * st.f_frsize;
}

}  // namespace win
