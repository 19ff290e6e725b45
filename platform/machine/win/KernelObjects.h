#pragma once
// The table of kernel objects of this process: open files, and the named
// events and file mappings of the system half. Every kind derives from
// KernelObject, so that CloseHandle closes any of them and a handle of one
// kind handed to a call for another kind is refused.

#include "win/HandleTable.h"
#include "win/types.h"

#include <memory>

namespace win {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // A short name of the kind of object, for diagnostics ("file", "event").
    virtual const char* kind() const = 0;
};

HandleTable<KernelObject>& kernelObjects();

// Adds an object to the table and returns its new handle.
HANDLE addKernelObject(std::shared_ptr<KernelObject> object);

// The object behind a handle when it is of kind T; null otherwise.
template <class T>
std::shared_ptr<T> kernelObjectAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(kernelObjects().get(handle));
}

// Closes a handle of any kind; ERROR_INVALID_HANDLE when it is unknown.
BOOL CloseHandle(HANDLE handle);

}  // namespace win
