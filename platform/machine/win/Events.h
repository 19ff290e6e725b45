#pragma once
// Events: manual-reset or auto-reset, unnamed (this process) or named (every
// process of the machine, see SharedRegion).

#include "win/SecurityAttributes.h"
#include "win/Waitable.h"

namespace win {

inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x001F0003;

// Null on failure. When the name exists already the existing event is
// opened (its reset mode and state stay) and GetLastError answers
// ERROR_ALREADY_EXISTS; a name held by a mapping gives ERROR_INVALID_HANDLE.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
// Null and ERROR_FILE_NOT_FOUND when no event of that name exists.
HANDLE OpenEventA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
// Both need EVENT_MODIFY_STATE in the handle's access.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

}  // namespace win
