/*
 * Resolves a handle to a waitable kernel object and waits on it; any other handle gives
 * WAIT_FAILED.
 */
#include "win/Waitable.h"

#include "win/errors.h"

namespace win {

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    auto object = kernelObjectAs<WaitableObject>(handle);
    if (!object) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return WAIT_FAILED;
    }
    return object->wait(timeoutMs);
}

}  // namespace win
