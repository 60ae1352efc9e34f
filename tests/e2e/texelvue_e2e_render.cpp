// Renders one view with the core alone and writes it as a binary PPM (RGB), so
// that the end-to-end test can compare the program's window with it.
//   texelvue_e2e_render ALFA BETA DIST X1 X2 Y1 Y2 TEXTURE OUT.ppm [heatmap | WxH]
// With "heatmap": the lab's error picture of nearest against the ground truth.
// With a size such as 1280x1024: the view at that size, its y bounds fitted to
// it as presentation mode fits them (FittedYBounds); otherwise 600 x 600.
// The numbers are read as the control panel reads its fields.
#include "Errors.h"
#include "Numbers.h"
#include "SamplingPictures.h"
#include "TextureLoader.h"
#include "ViewParameters.h"
#include "ViewState.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    const std::string option = argc == 11 ? argv[10] : "";
    const bool heatmap = option == "heatmap";
    int width = 600, height = 600;
    const bool sized = !option.empty() && !heatmap &&
                       std::sscanf(option.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
    if (argc < 10 || argc > 11 || (argc == 11 && !heatmap && !sized)) {
        std::fprintf(stderr, "usage: %s ALFA BETA DIST X1 X2 Y1 Y2 TEXTURE OUT.ppm [heatmap | WxH]\n", argv[0]);
        return 2;
    }
    try {
        const Bitmap texture = LoadTexture(QString::fromLocal8Bit(argv[8]));

        ViewState view;
        view.SetImageSize(width, height);
        view.FillImage(255, 255, 255);
        view.AlfaView = ParseNumber(argv[1]);
        view.BetaView = ParseNumber(argv[2]);
        view.CenterDist = ParseNumber(argv[3]);
        view.X1 = ParseNumber(argv[4]);
        view.X2 = ParseNumber(argv[5]);
        view.Y1 = ParseNumber(argv[6]);
        view.Y2 = ParseNumber(argv[7]);
        if (sized) {
            const YBounds fitted = FittedYBounds(view.X1, view.X2, view.Y1, view.Y2, width, height);
            view.Y1 = fitted.Y1;
            view.Y2 = fitted.Y2;
        }
        if (heatmap) {
            LabPicture picture;
            picture.Error = true;
            MipPyramid pyramid;
            RenderLabPicture(view, &texture, picture, pyramid);
        } else {
            view.RenderPlane(&texture);
        }

        const Bitmap &image = view.Image;
        std::ofstream out(argv[9], std::ios::binary);
        out << "P6\n" << image.Width() << ' ' << image.Height() << "\n255\n";
        std::string row(3 * static_cast<std::size_t>(image.Width()), '\0');
        for (int y = 0; y < image.Height(); ++y) {
            const std::uint8_t *pixel = image.ScanLine(y);
            for (int x = 0; x < image.Width(); ++x, pixel += 3) {
                row[3 * x] = static_cast<char>(pixel[2]);
                row[3 * x + 1] = static_cast<char>(pixel[1]);
                row[3 * x + 2] = static_cast<char>(pixel[0]);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[9]);
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
