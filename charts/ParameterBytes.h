// An indicator's saved parameters as bytes of the settings file's layout: how
// a chart copies the user's parameters into its own instances and sees whether
// they changed since the last copy.
#pragma once

#include <string>

#include "indicators/Indicator.h"

std::string SaveParameterBytes(CIndicator& indicator);
// Loads the parameters as the settings file would; bytes that do not hold a
// whole set leave what was read and the rest as it was.
void LoadParameterBytes(CIndicator& indicator, const std::string& bytes);
