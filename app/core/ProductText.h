#pragma once
// Texts that several windows and reports share.

namespace spindrel {

inline constexpr const char* kVersionTitle = "CD Spindrel 98 version 2.00";
inline constexpr const char* kApplicationTitle = "CD Spindrel 98";
inline constexpr const char* kMainCaption = "CD Spindrel 98 2.00";

}  // namespace spindrel
