#pragma once

// The scene seen from outside, drawn at 600 x 600 for two views, with a pixel
// under the inspector: the render pass from the outside camera, the inset
// around the eye and every line and label. Needs the QApplication (fonts).
void RegisterSceneBenchmarks();
