#pragma once
// Unbuffered reads of a file whose host file system cannot bypass its page
// cache. A file on a mounted ISO 9660 file system lies in one extent of its
// block device; that device is read with O_DIRECT at the extent's place.

#include <filesystem>
#include <string>

namespace win {

class FileObject;

// Fills file.deviceFd, deviceOffset and deviceFileSize; false with the reason
// in *why when the file system is another one, the extent cannot be found or
// the device cannot be opened unbuffered.
bool openUnbufferedFromDevice(FileObject& file, const std::filesystem::path& host, std::string* why);

}  // namespace win
