#pragma once

#include "Bitmap.h"
#include "MipPyramid.h"
#include "SamplingOptions.h"
#include "SamplingPictures.h"
#include "ViewState.h"

#include <optional>
#include <string>
#include <vector>

// A grid of modes: the same view in 2, 3 or 4 modes side by side, 1 x 2,
// 1 x 3 or 2 x 2 panes that abut, in reading order. A W x H picture of
// c x r panes is made of panes W / c wide and H / r high (the last column
// and row take what the division leaves), each the view rendered at its
// pane's size in its own mode with its window's y bounds fitted to the
// pane's aspect as FittedYBounds fits them (the x bounds kept).

// The columns and rows for `panes` modes: 2 gives 2 x 1, 3 gives 3 x 1, 4
// gives 2 x 2; none for other counts.
struct GridShape {
    int Columns = 0, Rows = 0;
};
std::optional<GridShape> GridShapeFor(int panes);

// Pane `index`'s box in a width x height picture.
struct PaneBox {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
PaneBox PaneOf(GridShape shape, int index, int width, int height);

// Renders the grid into view.Image (sized beforehand): each pane through
// RenderSampled at its size. The view's own figures are not changed.
// Throws what RenderSampled throws, TexelError for a count GridShapeFor
// refuses.
void RenderModeGrid(ViewState &view, const Bitmap *texture, const std::vector<SamplingOptions> &modes,
                    MipPyramid &pyramid);

// The modes of a list as the command line writes it, "nearest,mipmap,
// anisotropic:16,ewa": each a mode's name, MODE:N its cap (the modes that
// take one) or its samples (supersampled), the others from `base`; none,
// with `error` set, for a list it cannot read.
std::optional<std::vector<SamplingOptions>> ParseModeGrid(const std::string &list, const SamplingOptions &base,
                                                          std::string &error);

// The lab's picture of a grid (picture.Grid): RenderModeGrid, each pane also
// worked out as a heat map against picture.Truth for its mean error, in
// PaneMeanErrors; the view prepared as a pass leaves it. Each pane's two
// passes are stages of a watched pass.
LabPictureFacts RenderLabGrid(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                              MipPyramid &pyramid);
