#pragma once
// One drive letter of the machine: a host folder (fixed, removable, remote,
// RAM disk) or a simulated optical drive with a disc in its tray. The
// settings come from the profile's [Drive X] section.

#include "win/types.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sim {
class Clock;
class Disc;
class OpticalDrive;
}  // namespace sim

namespace win {

class Profile;

// The values GetDriveTypeA answers.
inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;

class Drive {
public:
    ~Drive();
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;

    // Builds the drive of a letter from its profile section; null (and no
    // error) when the section is missing or says type=none. Relative host
    // folders are taken from the machine folder and created when missing.
    static std::unique_ptr<Drive> fromProfile(char letter, const Profile& profile,
                                              const std::filesystem::path& machineFolder, sim::Clock& clock,
                                              std::string* error);

    char letter() const { return letter_; }
    UINT type() const { return type_; }
    static std::string typeName(UINT type);
    static std::optional<UINT> typeFromName(std::string_view name);

    // The host folder behind the drive's root; empty for an optical drive.
    const std::filesystem::path& host() const { return host_; }
    bool isOptical() const { return optical_ != nullptr; }
    // The simulated drive, or null for a folder drive.
    sim::OpticalDrive* optical() const { return optical_.get(); }
    std::shared_ptr<sim::OpticalDrive> opticalShared() const { return optical_; }
    // The disc in the tray; null when the tray is empty or the drive is a folder.
    const sim::Disc* disc() const;
    // Optical drives, and folder drives marked readOnly=1, refuse every change.
    bool readOnly() const { return readOnly_ || type_ == DRIVE_CDROM; }
    // A short text of why the drive has no disc ("the tray is empty") or is
    // otherwise unusable; empty when it is ready.
    const std::string& notReadyReason() const { return notReady_; }

    std::string label() const;
    DWORD serial() const;
    std::string fileSystem() const { return fileSystem_; }
    DWORD maxNameLength() const { return maxNameLength_; }
    DWORD fileSystemFlags() const;
    DWORD bytesPerSector() const { return bytesPerSector_; }
    DWORD sectorsPerCluster() const { return sectorsPerCluster_; }
    // Size and free space: profile overrides, else the disc, else statvfs.
    std::uint64_t totalBytes() const;
    std::uint64_t freeBytes() const;

private:
    Drive() = default;

    char letter_ = 'C';
    UINT type_ = DRIVE_FIXED;
    std::filesystem::path host_;
    bool readOnly_ = false;
    std::string label_;
    std::optional<DWORD> serial_;
    std::string fileSystem_ = "FAT";
    DWORD maxNameLength_ = 255;
    DWORD bytesPerSector_ = 512;
    DWORD sectorsPerCluster_ = 8;
    std::optional<std::uint64_t> totalOverride_;
    std::optional<std::uint64_t> freeOverride_;
    std::string notReady_;
    std::shared_ptr<sim::OpticalDrive> optical_;  // shared: built only when the simulation is linked
    std::shared_ptr<sim::Disc> disc_;
};

}  // namespace win
