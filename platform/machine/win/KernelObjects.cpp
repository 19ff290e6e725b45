#include "win/KernelObjects.h"

#include "win/errors.h"

namespace win {

HandleTable<KernelObject>& kernelObjects() {
    // Kernel handles start high and step by four, as Windows hands them out,
    // so that a small integer passed by mistake is never a valid handle.
    static HandleTable<KernelObject> table(0x1000, 4);
    return table;
}

HANDLE addKernelObject(std::shared_ptr<KernelObject> object) { return kernelObjects().add(std::move(object)); }

BOOL CloseHandle(HANDLE handle) {
    if (!kernelObjects().remove(handle)) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    return TRUE;
}

}  // namespace win
