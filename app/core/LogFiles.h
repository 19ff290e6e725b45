#pragma once
// The log file as the program sees it: created or emptied by name, then
// written line by line. The program binds it to the machine's files; tests
// may bind it to host files.

#include <memory>
#include <string>
#include <string_view>

namespace spindrel {

class LogFileWriter {
public:
    virtual ~LogFileWriter() = default;
    // Appends bytes; false once a write failed (later writes do nothing).
    virtual bool write(std::string_view bytes) = 0;
};

class LogFiles {
public:
    virtual ~LogFiles() = default;
    // Creates the file, or empties it when it exists; the file is closed again.
    virtual bool createEmpty(const std::string& name) = 0;
    // Opens the file for writing, created or emptied; null when it cannot.
    virtual std::unique_ptr<LogFileWriter> open(const std::string& name) = 0;
};

// Names are host paths.
class HostLogFiles : public LogFiles {
public:
    bool createEmpty(const std::string& name) override;
    std::unique_ptr<LogFileWriter> open(const std::string& name) override;
};

}  // namespace spindrel
