// The type library KESTRUMLib as a table the dispatcher reads.
#pragma once

#include "kestrum/IC3D.h"
#include "platform/com/Dispatch.h"

namespace kestrum {

inline constexpr const char *kTypeLibName = "KESTRUMLib";
inline constexpr const char *kTypeLibHelp = "Kestrum 1.0 Type Library";
inline constexpr const char *kTypeLibVersion = "1.0";
inline constexpr const char *kCoclassName = "C3D";
inline constexpr const char *kCoclassHelp = "C3D Class";
inline constexpr const char *kInterfaceName = "IC3D";
inline constexpr const char *kInterfaceHelp = "IC3D Interface";

// The methods of IC3D; the dispatcher's self pointer is an IC3D *.
const platform::com::DispatchTable &C3DDispatchTable();

} // namespace kestrum
