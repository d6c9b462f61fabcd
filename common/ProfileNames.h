// The names of the profile's sections and entries that mean the same in every program that has
// them (each program's profile lies under its own key).
#pragma once

namespace common {

// The plots' display options (View) and their colours (Color), of the viewer and the editor.
inline constexpr const char *kSectionView = "View";
inline constexpr const char *kSectionColor = "Color";
// The general settings, among them the folder File Open starts in (StartDir).
inline constexpr const char *kSectionSettings = "Settings";
inline constexpr const char *kEntryStartDir = "StartDir";

} // namespace common
