#pragma once
// A window corner as the settings keep it: twips as text.
#include <optional>
#include <string>

namespace klavion::app {

// Reads a stored position: a decimal number, blanks around it allowed, that
// fits a float. Anything else (hex, "inf", "nan", overflow, words) is nullopt.
std::optional<float> ParsePositionText(const std::string& text);

// Shortest text with at most 7 significant digits: 1350 -> "1350", -300 -> "-300".
std::string PositionText(float twips);

// A stored corner is replaced by the default when it lies above or left of
// the screen or closer than `margin` twips to its far edge.
bool OffScreen(float position, float screenExtent, float margin);

}  // namespace klavion::app
