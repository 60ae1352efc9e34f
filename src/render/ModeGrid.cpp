#include "ModeGrid.h"

#include "Errors.h"
#include "RowBands.h"
#include "Sampling.h"
#include "ViewParameters.h"

#include <algorithm>
#include <cstring>

std::optional<GridShape> GridShapeFor(int panes)
{
    switch (panes) {
    case 2:
        return GridShape{2, 1};
    case 3:
        return GridShape{3, 1};
    case 4:
        return GridShape{2, 2};
    default:
        return std::nullopt;
    }
}

PaneBox PaneOf(GridShape shape, int index, int width, int height)
{
    const int column = index % shape.Columns, row = index / shape.Columns;
    const int paneWidth = width / shape.Columns, paneHeight = height / shape.Rows;
    PaneBox box{column * paneWidth, row * paneHeight, paneWidth, paneHeight};
    if (column == shape.Columns - 1)
        box.Width = width - box.Left;
    if (row == shape.Rows - 1)
        box.Height = height - box.Top;
    return box;
}

namespace {
// Pane `index` of the grid of `modes` over `view`, sized and fitted.
ViewState PaneView(const ViewState &view, GridShape shape, int index, PaneBox &box)
{
    box = PaneOf(shape, index, view.Image.Width(), view.Image.Height());
    ViewState pane;
    pane.Image.ResizeForOverwrite(box.Width, box.Height);
    SetViewParameters(pane, ViewParametersOf(view));
    const YBounds fitted = FittedYBounds(view.X1, view.X2, view.Y1, view.Y2, box.Width, box.Height);
    pane.Y1 = fitted.Y1;
    pane.Y2 = fitted.Y2;
    return pane;
}

void CopyPane(ViewState &view, const ViewState &pane, const PaneBox &box)
{
    for (int row = 0; row < box.Height; ++row)
        std::memcpy(view.Image.ScanLine(box.Top + row) + 3 * box.Left, pane.Image.ScanLine(row),
                    3 * static_cast<std::size_t>(box.Width));
}
} // namespace

LabPictureFacts RenderLabGrid(ViewState &view, const Bitmap *texture, const LabPicture &picture,
                              MipPyramid &pyramid)
{
    const std::optional<GridShape> shape = GridShapeFor(static_cast<int>(picture.Grid.size()));
    if (!shape)
        throw TexelError("A grid of modes has 2, 3 or 4 panes");
    view.PreparePass();
    LabPictureFacts facts;
    const int stages = 2 * static_cast<int>(picture.Grid.size());
    for (int index = 0; index < static_cast<int>(picture.Grid.size()); ++index) {
        PaneBox box;
        ViewState pane = PaneView(view, *shape, index, box);
        BeginRowBandStage(2 * index, stages);
        RenderSampled(pane, texture, picture.Grid[std::size_t(index)], pyramid);
        CopyPane(view, pane, box);
        LabPicture error;
        error.Sampling = picture.Grid[std::size_t(index)];
        error.Error = true;
        error.Truth = picture.Truth;
        BeginRowBandStage(2 * index + 1, stages);
        facts.PaneMeanErrors.push_back(RenderErrorPicture(pane, texture, error, pyramid).MeanError);
    }
    return facts;
}

void RenderModeGrid(ViewState &view, const Bitmap *texture, const std::vector<SamplingOptions> &modes,
                    MipPyramid &pyramid)
{
    const std::optional<GridShape> shape = GridShapeFor(static_cast<int>(modes.size()));
    if (!shape)
        throw TexelError("A grid of modes has 2, 3 or 4 panes");
    for (int index = 0; index < static_cast<int>(modes.size()); ++index) {
        PaneBox box;
        ViewState pane = PaneView(view, *shape, index, box);
        RenderSampled(pane, texture, modes[std::size_t(index)], pyramid);
        CopyPane(view, pane, box);
    }
}

std::optional<std::vector<SamplingOptions>> ParseModeGrid(const std::string &list, const SamplingOptions &base,
                                                          std::string &error)
{
    std::vector<SamplingOptions> modes;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string item = list.substr(from, comma - from);
        const std::size_t colon = item.find(':');
        const std::optional<SamplingMode> mode = SamplingModeNamed(item.substr(0, colon));
        if (!mode) {
            error = "not a sampling mode: '" + item.substr(0, colon) + "'";
            return std::nullopt;
        }
        SamplingOptions options = base;
        options.Mode = *mode;
        if (colon != std::string::npos) {
            const std::string count = item.substr(colon + 1);
            const SamplingModeRow &row = ModeRow(*mode);
            int n = 0;
            const bool digits = !count.empty() && count.size() <= 3 &&
                                std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits)
                n = std::stoi(count);
            if (row.TakesProbes || row.TakesCap) {
                if (!digits || !IsValidMaxAniso(n)) {
                    error = "not a max anisotropy of " + std::string(row.Name) + ": '" + count + "'";
                    return std::nullopt;
                }
                options.MaxAniso = n;
            } else if (row.TakesSamples) {
                if (!digits || !IsValidSamples(n)) {
                    error = "not a sample count of " + std::string(row.Name) + ": '" + count + "'";
                    return std::nullopt;
                }
                options.Samples = n;
            } else {
                error = std::string(row.Name) + " takes no count: '" + item + "'";
                return std::nullopt;
            }
        }
        modes.push_back(options);
        from = comma + 1;
    }
    if (!GridShapeFor(static_cast<int>(modes.size()))) {
        error = "a grid has 2, 3 or 4 modes, not " + std::to_string(modes.size());
        return std::nullopt;
    }
    return modes;
}
