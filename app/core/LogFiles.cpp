/*
 * Binds the log file interface to host files through std::ofstream. Files are opened binary and
 * truncating, so CR LF endings are written unchanged and old content is dropped. open returns null
 * when the stream fails to open. HostWriter skips writes once its stream has gone bad and reports
 * the stream state each time.
 */
#include "core/LogFiles.h"

#include <fstream>

namespace spindrel {

namespace {

class HostWriter : public LogFileWriter {
public:
    explicit HostWriter(const std::string& name) : out_(name, std::ios::binary | std::ios::trunc) {}
    bool good() const { return out_.good(); }
    bool write(std::string_view bytes) override
    {
        // Once a write fails, later writes are skipped and each call keeps returning false.
        if (out_.good())
            out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return out_.good();
    }

private:
    std::ofstream out_;
};

}  // namespace

bool HostLogFiles::createEmpty(const std::string& name)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    return out.good();
}

std::unique_ptr<LogFileWriter> HostLogFiles::open(const std::string& name)
{
    auto writer = std::make_unique<HostWriter>(name);
    if (!writer->good())
        return nullptr;
    return writer;
}

}  // namespace spindrel
