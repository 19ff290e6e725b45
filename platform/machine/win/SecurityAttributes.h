#pragma once
// The security attributes that the creating calls accept. One machine has no
// users to secure objects against, so only the inheritance flag has a
// meaning, and the platform ignores even that.

#include "win/types.h"

namespace win {

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

}  // namespace win
