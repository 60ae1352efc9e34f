// Renders one view with the core alone and writes it as a binary PPM (RGB), so
// that the end-to-end test can compare the program's window with it.
//   texelvue_e2e_render ALFA BETA DIST X1 X2 Y1 Y2 TEXTURE OUT.ppm [heatmap]
// With "heatmap": the lab's error picture of nearest against the ground truth.
// The numbers are read as the control panel reads its fields.
#include "Errors.h"
#include "Numbers.h"
#include "SamplingPictures.h"
#include "TextureLoader.h"
#include "ViewState.h"

#include <QString>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    const bool heatmap = argc == 11 && std::string(argv[10]) == "heatmap";
    if (argc != 10 && !heatmap) {
        std::fprintf(stderr, "usage: %s ALFA BETA DIST X1 X2 Y1 Y2 TEXTURE OUT.ppm [heatmap]\n", argv[0]);
        return 2;
    }
    try {
        const Bitmap texture = LoadTexture(QString::fromLocal8Bit(argv[8]));

        ViewState view;
        view.SetImageSize(600, 600);
        view.FillImage(255, 255, 255);
        view.AlfaView = ParseNumber(argv[1]);
        view.BetaView = ParseNumber(argv[2]);
        view.CenterDist = ParseNumber(argv[3]);
        view.X1 = ParseNumber(argv[4]);
        view.X2 = ParseNumber(argv[5]);
        view.Y1 = ParseNumber(argv[6]);
        view.Y2 = ParseNumber(argv[7]);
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
