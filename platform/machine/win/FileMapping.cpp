/*
 * Paging-file mappings built on SharedRegion. CreateFileMappingA and OpenFileMappingA wrap a
 * region in a MappingObject kernel object that records the access its handle grants. MapViewOfFile
 * checks that access, the view's alignment and its range, then mmaps the region's descriptor at
 * the region's data offset plus the view offset. Each view is entered in a process-wide table,
 * guarded by a mutex and keyed by base address, and its shared_ptr keeps the region alive after
 * the handle closes. UnmapViewOfFile looks the base up there, removes the entry and unmaps.
 */
#include "win/FileMapping.h"

#include "win/KernelObjects.h"
#include "win/SharedRegion.h"
#include "win/errors.h"

#include <map>
#include <mutex>
#include <sys/mman.h>

namespace win {
namespace {

class MappingObject : public KernelObject {
public:
    MappingObject(std::shared_ptr<SharedRegion> region, DWORD access)
        : region_(std::move(region)), access_(access) {}
    const char* kind() const override { return "file mapping"; }
    const std::shared_ptr<SharedRegion>& region() const { return region_; }
    DWORD access() const { return access_; }

private:
    std::shared_ptr<SharedRegion> region_;
    DWORD access_;
};

struct View {
    std::shared_ptr<SharedRegion> region;  // keeps the object alive
    std::size_t length;
};

std::mutex& viewsMutex() {
    static std::mutex m;
    return m;
}
std::map<const void*, View>& views() {
    static std::map<const void*, View> v;
    return v;
}

void fail(LONG error) { SetLastError(static_cast<DWORD>(error)); }

// The access a handle gets from a page protection.
DWORD accessOfProtection(DWORD protect) {
    // PAGE_READONLY grants read and copy; PAGE_READWRITE and PAGE_WRITECOPY both grant full
    // access.
    return protect == PAGE_READONLY ? (FILE_MAP_READ | FILE_MAP_COPY) : FILE_MAP_ALL_ACCESS;
}

}  // namespace

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name) {
    // For example, high 1 and low 0 give 4 GiB.
    std::uint64_t size = (std::uint64_t(maximumSizeHigh) << 32) | maximumSizeLow;
    if (file != INVALID_HANDLE_VALUE || size == 0 ||
        (protect != PAGE_READONLY && protect != PAGE_READWRITE && protect != PAGE_WRITECOPY)) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool existed = false;
    auto region = SharedRegion::create(SharedRegion::Kind::Mapping, name ? name : "", size, &existed,
                                       [](SharedRegion::Header&) {});
    if (!region) return 0;
    // Saved so that a code left by create, such as ERROR_ALREADY_EXISTS for an existing name,
    // survives addKernelObject.
    DWORD error = GetLastError();
    HANDLE handle = addKernelObject(std::make_shared<MappingObject>(std::move(region), accessOfProtection(protect)));
    SetLastError(error);
    return handle;
}

HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL, LPCSTR name) {
    auto region = SharedRegion::open(SharedRegion::Kind::Mapping, name ? name : "");
    if (!region) return 0;
    // The requested access is stored as given and only checked later, when a view is mapped.
    return addKernelObject(std::make_shared<MappingObject>(std::move(region), desiredAccess));
}

LPVOID MapViewOfFile(HANDLE handle, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
    auto mapping = kernelObjectAs<MappingObject>(handle);
    if (!mapping) {
        fail(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Only the read, write and copy bits are compared. A handle made with PAGE_READONLY holds
    // READ|COPY, so asking it for FILE_MAP_WRITE is denied.
    if ((desiredAccess & ~mapping->access()) & (FILE_MAP_READ | FILE_MAP_WRITE | FILE_MAP_COPY)) {
        fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::uint64_t offset = (std::uint64_t(offsetHigh) << 32) | offsetLow;
    if (offset % kAllocationGranularity != 0) {
        fail(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    const auto& region = mapping->region();
    std::uint64_t size = region->header().dataSize;
    // Testing offset > size first keeps size - offset from wrapping. With a 100000-byte region,
    // offset 65536 and bytes 0, the view is 34464 bytes; offset 65536 and bytes 40000 fail.
    if (offset > size || (offset == size && bytes == 0) || bytes > size - offset) {
        fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    std::size_t length = bytes ? bytes : static_cast<std::size_t>(size - offset);
    // A copy view is writable too, so a private view also gets PROT_WRITE.
    bool writable = desiredAccess & (FILE_MAP_WRITE | FILE_MAP_COPY);
    // A copy-on-write view sees the shared data but keeps its changes private.
    int share = (desiredAccess & FILE_MAP_COPY) && !(desiredAccess & FILE_MAP_WRITE) ? MAP_PRIVATE : MAP_SHARED;
    void* p = mmap(nullptr, length, PROT_READ | (writable ? PROT_WRITE : 0), share, region->fd(),
                   static_cast<off_t>(region->header().dataOffset + offset));
    if (p == MAP_FAILED) {
        fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard lock(viewsMutex());
    views().emplace(p, View{region, length});
    return p;
}

// Only a base returned by MapViewOfFile is found; an address inside a view fails.
BOOL UnmapViewOfFile(LPCVOID base) {
    View view{};
    {
        std::lock_guard lock(viewsMutex());
        auto it = views().find(base);
        if (it == views().end()) {
            fail(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        // The moved-out View holds the region until this function returns, so the region stays
        // alive through munmap.
        view = std::move(it->second);
        views().erase(it);
    }
    munmap(const_cast<void*>(base), view.length);
    return TRUE;
}

}  // namespace win
