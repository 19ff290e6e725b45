/*
 * Opens log files with the Windows file API and writes them through a writer that owns the file
 * handle. Each open creates the file or truncates an existing one, and does not share it while it
 * is open.
 */
#include "ustart/MachineLogFiles.h"

#include "win/FileApi.h"
#include "win/KernelObjects.h"

namespace spindrel {

namespace {

win::HANDLE createAlways(const std::string& name)
{
    return win::CreateFileA(name.c_str(), win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS,
                            win::FILE_ATTRIBUTE_NORMAL, 0);
}

class MachineWriter : public LogFileWriter {
public:
    explicit MachineWriter(win::HANDLE file) : file_(file) {}
    ~MachineWriter() override { win::CloseHandle(file_); }
    MachineWriter(const MachineWriter&) = delete;
    MachineWriter& operator=(const MachineWriter&) = delete;

    bool write(std::string_view bytes) override
    {
        // Once a write fails or is short, every later write returns false without touching the
        // file.
        if (failed_)
            return false;
        win::DWORD written = 0;
        failed_ = !win::WriteFile(file_, bytes.data(), static_cast<win::DWORD>(bytes.size()), &written, nullptr) ||
                  written != bytes.size();
        return !failed_;
    }

private:
    win::HANDLE file_;
    bool failed_ = false;
};

}  // namespace

bool MachineLogFiles::createEmpty(const std::string& name)
{
    const win::HANDLE file = createAlways(name);
    if (file == win::INVALID_HANDLE_VALUE)
        return false;
    // Only proves that the name can be created; the file is closed and left empty.
    win::CloseHandle(file);
    return true;
}

std::unique_ptr<LogFileWriter> MachineLogFiles::open(const std::string& name)
{
    const win::HANDLE file = createAlways(name);
    if (file == win::INVALID_HANDLE_VALUE)
        return nullptr;
    // The writer now owns the handle and closes it when destroyed.
    return std::make_unique<MachineWriter>(file);
}

}  // namespace spindrel
