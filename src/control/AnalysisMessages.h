/*
 * Holds the fixed English texts of the analysis warnings and questions as constants. Those ending
 * in a question are asked so that Yes goes on.
 */
#pragma once
// The texts of the warnings and questions of the reference analysis.

namespace velmora {

inline constexpr const char* kMsgWhiteBlackAndAreas =
    "As both reference white, black and areas have been selected, reference white and black "
    "will be used only.";
inline constexpr const char* kMsgCongruentReferences =
    "Brightnesses of reference white and reference black are practically congruent.\n"
    "It is recommended to select new reference regions so that brightnesses of reference white "
    "and reference black would be more different.\n"
    "Continue processing?";
inline constexpr const char* kMsgVeryDifferentColors =
    "Colors in the selected regions and in the collection are very different.\n"
    "It is recommended to cancel processing and select another color in the collection.\n"
    "Continue processing?";
// The %s is a printf-style slot. kMsgOrTickAuto starts with a comma so that it reads right after
// "on the image".
inline constexpr const char* kMsgNothingToCorrect =
    "The image would stay as it is: nothing marked on it gives a correction to make.\n"
    "Mark a reference white, black or gray or a color region on the image%s, then press Start "
    "again.";
inline constexpr const char* kMsgOrTickAuto = ", or tick Auto";
inline constexpr const char* kMsgNoReferenceRegion =
    "No reference region has been selected. Process is stopped.";

}  // namespace velmora
