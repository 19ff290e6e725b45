#pragma once
// The shared memory behind a named event or file mapping. A named object is a
// file in the machine's "objects" folder, mapped by every process that holds
// a handle to it, so that two machines never see each other's objects and any
// process of one machine sees them all. Each holder keeps a shared lock on the
// file; the object exists while somebody holds it, as on Windows: a creator
// that finds the file unlocked (left behind by a process that died) starts
// it afresh, and the last holder to close removes the file. An object without
// a name lives in anonymous memory.

#include "win/types.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace win {

class SharedRegion {
public:
    enum class Kind : std::uint32_t { Event = 1, Mapping = 2 };

    // The first page of every region. The event state is a futex word.
    struct Header {
        std::uint32_t magic;
        std::uint32_t kind;
        std::uint32_t manualReset;
        std::uint32_t state;
        std::uint64_t dataSize;
        std::uint64_t dataOffset;
    };

    ~SharedRegion();
    SharedRegion(const SharedRegion&) = delete;
    SharedRegion& operator=(const SharedRegion&) = delete;

    // Creates the object, or opens it when one of the name exists already
    // (*existed is then true). init fills a fresh header. Null with the last
    // error set on failure (ERROR_INVALID_HANDLE when the name belongs to an
    // object of another kind).
    template <class Init>
    static std::shared_ptr<SharedRegion> create(Kind kind, const std::string& name, std::uint64_t dataSize,
                                                bool* existed, Init init) {
        return createImpl(kind, name, dataSize, existed, [](Header& h, void* f) { (*static_cast<Init*>(f))(h); },
                          &init);
    }
    // Opens an existing named object; null and ERROR_FILE_NOT_FOUND when
    // there is none.
    static std::shared_ptr<SharedRegion> open(Kind kind, const std::string& name);

    Header& header() { return *header_; }
    std::atomic_ref<std::uint32_t> state() { return std::atomic_ref<std::uint32_t>(header_->state); }
    int fd() const { return fd_; }

    // The folder that holds the current machine's named objects.
    static std::filesystem::path folder();

private:
    SharedRegion() = default;
    using InitFn = void (*)(Header&, void*);
    static std::shared_ptr<SharedRegion> createImpl(Kind kind, const std::string& name, std::uint64_t dataSize,
                                                    bool* existed, InitFn init, void* context);
    bool mapHeader();

    int fd_ = -1;
    Header* header_ = nullptr;
    std::size_t headerSize_ = 0;
    std::filesystem::path file_;  // empty for an object without a name
};

}  // namespace win
