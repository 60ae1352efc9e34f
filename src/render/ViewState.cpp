#include "ViewState.h"

#include "Errors.h"

#include <cmath>
#include <cstring>

void ViewState::SetImageSize(int width, int height)
{
    Image.Resize(width, height);
}

void ViewState::FillImage(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const int W = Image.Width();
    for (int row = 0; row < Image.Height(); ++row) {
        std::uint8_t *line = Image.ScanLine(row);
        if (red == green && green == blue) {
            std::memset(line, red, static_cast<std::size_t>(W) * 3);
            continue;
        }
        for (int column = 0; column < W; ++column) {
            line[3 * column] = blue;
            line[3 * column + 1] = green;
            line[3 * column + 2] = red;
        }
    }
}

void ViewState::SetWindow(double x1, double x2, double y1, double y2)
{
    // Each scale is checked before it is stored, so a failure keeps the mapping
    // as far as it got.
    const auto scale = [](int pixels, double low, double high) {
        const double extent = high - low;
        if (!std::isfinite(extent))
            throw TexelError(Messages::Overflow);
        if (extent == 0)
            throw TexelError(Messages::DivisionByZero);
        const double result = pixels / extent;
        if (!std::isfinite(result))
            throw TexelError(Messages::Overflow);
        return result;
    };
    const auto finite = [](double value) {
        if (!std::isfinite(value))
            throw TexelError(Messages::Overflow);
        return value;
    };
    ScaleX = scale(Image.Width(), x1, x2);
    ScaleY = scale(Image.Height(), y1, y2);
    ShiftX = finite(-x1 * ScaleX);
    ShiftY = finite(y2 * ScaleY);
}

double ViewState::PixelToX(int column) const
{
    return (column - ShiftX) / ScaleX;
}

double ViewState::PixelToY(int row) const
{
    return (row - ShiftY) / ScaleY;
}

namespace {
constexpr double Pi = 3.141592653589793;

double Radians(double degrees)
{
    return degrees * Pi / 180;
}

// Cosine of the angle at corner p between the directions to q1 and q2.
double CornerCosine(Vector p, Vector q1, Vector q2)
{
    const Vector g = VecSub(p, q1);
    const Vector f = VecSub(p, q2);
    return Dot(g, f) / VecLength(g) / VecLength(f);
}

// sqrt(1 - c * c) where rounding can leave the argument a hair below its true
// value of 0.
double SineFromCosine(double c)
{
    const double argument = 1 - c * c;
    return argument > 0 ? std::sqrt(argument) : 0.0;
}

double ReducedAzimuth(double alfa)
{
    // fmod is exact; a tiny negative angle can round up to 360 when the turn
    // is added, which is 0 again.
    double turned = std::fmod(alfa, 360);
    if (turned < 0)
        turned += 360;
    return turned == 360 ? 0 : turned;
}
} // namespace

void ViewState::SetView(Vector &eye, double alfa, double beta, double distance)
{
    // Whole turns off the horizontal angle first: 370 and 10, -30 and 330 are
    // one view, for the eye and the axes alike.
    alfa = ReducedAzimuth(alfa);

    eye = {distance * std::cos(Radians(alfa)) * std::cos(Radians(beta)),
           distance * std::sin(Radians(alfa)) * std::cos(Radians(beta)),
           distance * std::sin(Radians(beta))};

    // Take whole quarter turns off the horizontal angle (at most two).
    double a = alfa;
    if (a > 90)
        a -= 90;
    if (a > 90)
        a -= 90;

    // Where the screen plane would run (nearly) parallel to an axis the trace
    // triangle degenerates: within 0.001 rad of a quarter turn (a near 0; a
    // near 180 is the eye just short of the +x axis) or of the plane. There
    // the frame is written down directly from the angles.
    const double w = Radians(a);
    const double b = Radians(beta);
    if (std::fabs(w) < 0.001 || std::fabs(w - Pi) < 0.001 || std::fabs(b) < 0.001) {
        const double ca = std::cos(Radians(alfa)), sa = std::sin(Radians(alfa));
        const double cb = std::cos(b), sb = std::sin(b);
        ViewDir = {ca * cb, sa * cb, sb};
        AxisU = {-sa, ca, 0};
        AxisV = {-ca * sb, -sa * sb, cb};
        return;
    }

    const Vector d = {std::cos(w) * std::cos(b), std::sin(w) * std::cos(b), std::sin(b)};
    ViewDir = d;

    // Where the screen plane d . X = 1 cuts the three axes: the trace triangle,
    // whose orthocentre is d.
    const Vector origin;
    const Vector P1 = {1 / d.x, 0, 0};
    const Vector P2 = {0, 1 / d.y, 0};
    const Vector P3 = {0, 0, 1 / d.z};

    const double c1 = CornerCosine(d, P1, P3); // images of the x and z axes
    const double c2 = CornerCosine(d, P2, P3); // images of the y and z axes
    const double c3 = CornerCosine(P1, origin, d); // foreshortening of the x axis
    const double c4 = CornerCosine(P2, origin, d); // foreshortening of the y axis

    AxisU = {-c3 * SineFromCosine(c1), c4 * SineFromCosine(c2), 0};
    AxisV = {c3 * c1, c4 * c2, std::cos(b)};

    // The cosines carry no orientation: the construction's AxisV leans away
    // from the eye's azimuth by |sin b|. For an eye below the plane it must
    // lean toward it.
    if (std::sin(b) < 0) {
        AxisV.x = -AxisV.x;
        AxisV.y = -AxisV.y;
    }

    if (!(alfa > 90))
        return;

    // Beyond the first quadrant the line of sight follows the given angles and
    // the axes are turned back into the quadrant the eye is in.
    ViewDir = {std::cos(Radians(alfa)) * std::cos(Radians(beta)),
               std::sin(Radians(alfa)) * std::cos(Radians(beta)), std::sin(Radians(beta))};
    if (alfa >= 270) {
        AxisU.x = -AxisU.x;
        AxisV.y = -AxisV.y;
        return;
    }
    double turns = alfa;
    do {
        turns -= 90;
        // A quarter turn about z: new x = -old y, new y = old x.
        AxisU = {-AxisU.y, AxisU.x, AxisU.z};
        AxisV = {-AxisV.y, AxisV.x, AxisV.z};
    } while (turns > 90);
}

void ViewState::PreparePass()
{
    FillImage(255, 255, 255);
    PrepareGeometry();
}

void ViewState::PrepareUnfilledPass()
{
    try {
        PrepareGeometry();
    } catch (...) {
        FillImage(255, 255, 255);
        throw;
    }
}

void ViewState::PrepareGeometry()
{
    SetWindow(X1, X2, Y1, Y2);
    SetView(Eye, AlfaView, BetaView, CenterDist);
    TexX1 = -10;
    TexX2 = 10;
    TexY1 = -10;
    TexY2 = 10;
}

void GetTexel(const Bitmap &texture, int column, int row, std::uint8_t &red, std::uint8_t &green,
              std::uint8_t &blue)
{
    const std::uint8_t *texel = texture.ScanLine(row) + 3 * column;
    blue = texel[0];
    green = texel[1];
    red = texel[2];
}

double DerivedY2(double x1, double x2, double y1, int width, int height)
{
    const double y2 = (x2 - x1) * static_cast<double>(height) / static_cast<double>(width) + y1;
    if (std::isnan(y2))
        throw TexelError(Messages::InvalidOperation);
    if (std::isinf(y2))
        throw TexelError(Messages::Overflow);
    return y2;
}
