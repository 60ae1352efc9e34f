#include "HeatPixel.h"

#include "PictureRows.h"

#include <vector>

HeatPixel InspectHeatPixel(const ViewState &view, const Bitmap &texture, const LabPicture &picture,
                           MipPyramid &pyramid, int column, int row)
{
    const int W = view.Image.Width();
    const Bitmap black(texture.Width(), texture.Height());
    MipPyramid blackPyramid;
    const PictureRows mode(view, texture, picture.Sampling, picture.Right, picture.Divider, pyramid, black,
                           blackPyramid);
    const PictureRows truth(view, texture, picture.Truth, picture.Sampling, pyramid, black, blackPyramid);
    Bitmap modeRow(W, 1), truthRow(W, 1), scratch(W, 1);
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(W), 0), flags(static_cast<std::size_t>(W));
    mode.Draw(row, row + 1, modeRow, covered.data(), scratch, flags);
    truth.Draw(row, row + 1, truthRow, covered.data(), scratch, flags);
    const std::uint8_t *a = modeRow.ScanLine(0) + 3 * column, *b = truthRow.ScanLine(0) + 3 * column;
    HeatPixel pixel;
    // The bitmap's bytes are blue, green, red.
    pixel.Mode = {a[2], a[1], a[0]};
    pixel.Truth = {b[2], b[1], b[0]};
    pixel.Error = PixelError(a, b);
    pixel.Covered = covered[static_cast<std::size_t>(column)] != 0;
    return pixel;
}
