#pragma once
// Drives and volumes: which letters exist, their type, free space and volume
// information, as the profile describes them.

#include "win/errors.h"
#include "win/types.h"

namespace win {

inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
inline constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
inline constexpr UINT SEM_NOALIGNMENTFAULTEXCEPT = 0x0004;
inline constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

// Bit 0 for A:, bit 1 for B: and so on.
DWORD GetLogicalDrives();
// rootPath "C:\" (or "C:", or null for the current drive's root);
// DRIVE_NO_ROOT_DIR for a letter without a drive.
UINT GetDriveTypeA(LPCSTR rootPath);
// Sizes in clusters of the profile's geometry. Like the Windows of this era
// it reports at most 2 GB (just below), whatever the host has.
BOOL GetDiskFreeSpaceA(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters);
// rootPath must end with "\"; ERROR_NOT_READY for an empty tray.
BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize);
// The process's error mode (message boxes for critical errors); returns the
// previous one.
UINT SetErrorMode(UINT mode);

}  // namespace win
