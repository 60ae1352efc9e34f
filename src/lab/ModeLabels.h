#pragma once

#include "GroundTruth.h"
#include "SamplingOptions.h"

#include <QString>

// How the lab names the sampling modes and their options in its menus,
// captions and inspector, from the mode table.

// The mode's title in the user's language: "Mipmap (trilinear)".
QString ModeTitle(SamplingMode mode);

// The ground truth's title in the user's language: "texels blended".
QString GroundTruthLabel(GroundTruth truth);

// The mode's title without the words in brackets: "EWA", "Mipmap".
QString ModeShortTitle(SamplingMode mode);

// The mode's name in files and object names: "mipmap".
QString ModeName(SamplingMode mode);

// A bias in levels as the menu and the labels show it: "+0.25", "0", "−1.5".
QString BiasText(double levels);

// The short description of a mode with its options, for labels:
// "Anisotropic, cap 8, LOD bias +0.5, linear light, repeat".
QString ModeLabel(const SamplingOptions &options);
