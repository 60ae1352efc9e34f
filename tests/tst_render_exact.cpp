/*
 * Renders the same view twice, once with the fast pass and once with the plain one, and fails on
 * the first byte, field or error text in which the two differ. A view is a plain record; two equal
 * states are built from it, each pass runs on its own, and the comparison returns either nothing
 * or a sentence that describes the mismatch. Views come from a seeded random generator or from a
 * hand-picked table. The vector unit and the row method are set outside the state, before a
 * comparison, and put back after every test row.
 */
#include "Errors.h"
#include "RenderFast.h"
#include "ViewState.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <optional>
#include <random>

// RenderPlane takes shortcuts; RenderPlaneReference evaluates every pixel as
// written. They must agree on every byte of the picture and on the fields the
// pass leaves behind.
namespace {
// One test case as plain numbers. It stays an aggregate so that the table of chosen views can fill
// it with a brace list in member order and View{} zeroes it; adding or moving a member changes the
// meaning of those lists.
struct View {
    double alfa, beta, distance;
    double x1, x2, y1, y2;
    int width, height;
    int textureWidth, textureHeight; // 0: no texture; -1: an empty one

    // Seventeen significant digits are enough to bring back the same double, so a view printed by
    // a failing run can be rebuilt bit for bit. Fewer digits could move a hit point across a texel
    // edge and hide the mismatch.
    QString Describe() const
    {
        return QString("alfa %1 beta %2 distance %3 window x %4..%5 y %6..%7 image %8x%9 texture %10x%11")
            .arg(alfa, 0, 'g', 17)
            .arg(beta, 0, 'g', 17)
            .arg(distance, 0, 'g', 17)
            .arg(x1, 0, 'g', 17)
            .arg(x2, 0, 'g', 17)
            .arg(y1, 0, 'g', 17)
            .arg(y2, 0, 'g', 17)
            .arg(width)
            .arg(height)
            .arg(textureWidth)
            .arg(textureHeight);
    }
};

// Texels of pseudo-random colours, so that a wrong texel shows.
Bitmap NoiseTexture(int width, int height, std::uint32_t seed)
{
    Bitmap texture(width, height);
    // The output of this engine is fixed by the C++ standard, so a seed gives the same texels on
    // every platform.
    std::mt19937 random(seed);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < 3 * width; ++c)
            texture.ScanLine(r)[c] = static_cast<std::uint8_t>(random());
    return texture;
}

ViewState MakeState(const View &view)
{
    ViewState state;
    state.SetImageSize(view.width, view.height);
    state.AlfaView = view.alfa;
    state.BetaView = view.beta;
    state.CenterDist = view.distance;
    state.X1 = view.x1;
    state.X2 = view.x2;
    state.Y1 = view.y1;
    state.Y2 = view.y2;
    // Left-overs of an earlier picture and pass: every pixel must be written,
    // and a pass that draws nothing keeps the fields.
    state.FillImage(7, 77, 177);
    state.PlaneX = 123.25;
    state.PlaneY = -7.5;
    state.TexelR = 1;
    state.TexelG = 2;
    state.TexelB = 3;
    return state;
}

// Compares representations, not values: 0.0 and -0.0 count as different although == calls them
// equal, and two NaNs with the same bits count as equal although == denies it.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when both passes agree; otherwise what differs.
std::optional<QString> Difference(const View &view, std::uint32_t textureSeed)
{
    // A positive width gives a noise texture, -1 an empty bitmap reached through a valid pointer,
    // and 0 leaves the optional empty so that both passes get a null pointer. The last two are
    // separate cases for a pass to handle.
    std::optional<Bitmap> texture;
    if (view.textureWidth > 0)
        texture = NoiseTexture(view.textureWidth, view.textureHeight, textureSeed);
    else if (view.textureWidth < 0)
        texture = Bitmap();
    // Points into the optional above, which therefore has to stay alive and unchanged until both
    // passes have run.
    const Bitmap *used = texture ? &*texture : nullptr;

    ViewState fast = MakeState(view);
    ViewState reference = MakeState(view);
    QString fastError, referenceError;
    try {
        fast.RenderPlane(used);
    } catch (const TexelError &error) {
        fastError = error.what();
    }
    try {
        reference.RenderPlaneReference(used);
    } catch (const TexelError &error) {
        referenceError = error.what();
    }
    // Two failures with the same message are agreement, and the comparison goes on: a pass that
    // fails must still leave the same picture and fields as the other.
    if (fastError != referenceError)
        return QString("failure \"%1\" against \"%2\"").arg(fastError, referenceError);

    for (int row = 0; row < view.height; ++row)
        for (int column = 0; column < view.width; ++column) {
            const std::uint8_t *a = fast.Image.ScanLine(row) + 3 * column;
            const std::uint8_t *b = reference.Image.ScanLine(row) + 3 * column;
            if (std::memcmp(a, b, 3) != 0)
                return QString("pixel (%1, %2): %3 %4 %5 against %6 %7 %8")
                    .arg(column).arg(row)
                    .arg(a[0]).arg(a[1]).arg(a[2])
                    .arg(b[0]).arg(b[1]).arg(b[2]);
        }
    if (!SameBits(fast.PlaneX, reference.PlaneX) || !SameBits(fast.PlaneY, reference.PlaneY))
        return QString("hit point (%1, %2) against (%3, %4)")
            .arg(fast.PlaneX, 0, 'g', 17).arg(fast.PlaneY, 0, 'g', 17)
            .arg(reference.PlaneX, 0, 'g', 17).arg(reference.PlaneY, 0, 'g', 17);
    if (fast.TexelR != reference.TexelR || fast.TexelG != reference.TexelG || fast.TexelB != reference.TexelB)
        return QString("last texel %1 %2 %3 against %4 %5 %6")
            .arg(fast.TexelR).arg(fast.TexelG).arg(fast.TexelB)
            .arg(reference.TexelR).arg(reference.TexelG).arg(reference.TexelB);
    return std::nullopt;
}

// A random view from the whole range a user can type, with a bias toward the
// values where the geometry changes its case.
View RandomView(std::mt19937_64 &random)
{
    // A new distribution per call keeps no state between draws. Its algorithm is left to the
    // standard library, unlike the engine's, so a seed repeats a run only with the same library.
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Gives 0 to count - 1, so count must be positive. The counts passed for the arrays below are
    // written by hand and have to match their lengths: 12 angles, 11 betas, 7 distances, 5 sizes.
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const auto oneIn = [&](int n) { return pick(n) == 0; };

    View view{};
    static const double specialAngles[] = {0, 30, 45, 90, 180, 270, 360, -90, 450, 89.9999, 90.0001, 1e-9};
    view.alfa = oneIn(4) ? specialAngles[pick(12)] : uniform(-800, 800);
    static const double specialBetas[] = {0, 90, -90, 25, 1e-6, -1e-6, 2, 89.99, 180, -30, 75};
    view.beta = oneIn(4) ? specialBetas[pick(11)] : uniform(-130, 130);
    static const double specialDistances[] = {0, 50, -50, 1e-7, 8, 1e6, 10.5};
    view.distance = oneIn(4) ? specialDistances[pick(7)] : uniform(-120, 120);

    // Windows from a hair to huge, centred or not, reversed either way.
    const double scale = std::pow(10.0, uniform(-7, 3));
    // The exponent above is drawn evenly, so every power of ten from 1e-7 to 1e3 gets the same
    // share; drawing the width itself evenly would make tiny windows very rare. One bound in five
    // is exactly 0.
    const auto bound = [&] { return oneIn(5) ? 0.0 : uniform(-1, 1) * scale; };
    // Draws again while the window has no width or no height. That happens, for example, when x1
    // is 0 and x2 is its mirror image: -0.0 compares equal to 0.0.
    do {
        view.x1 = bound();
        view.x2 = oneIn(3) ? -view.x1 : bound();
        view.y1 = bound();
        view.y2 = oneIn(3) ? -view.y1 : bound();
    } while (view.x1 == view.x2 || view.y1 == view.y2);
    // Placed after the loop, which would otherwise throw such a window away.
    if (oneIn(50))
        view.y2 = view.y1; // a window of no height fails in both

    static const int specialSizes[] = {1, 2, 3, 5, 7};
    view.width = oneIn(8) ? specialSizes[pick(5)] : 8 + pick(150);
    view.height = oneIn(8) ? specialSizes[pick(5)] : 8 + pick(150);
    if (oneIn(30))
        view.textureWidth = oneIn(2) ? 0 : -1;
    else if (oneIn(4)) {
        view.textureWidth = 1 + pick(4);
        view.textureHeight = 1 + pick(4);
    } else {
        view.textureWidth = 1 + pick(512);
        view.textureHeight = 1 + pick(300);
    }
    return view;
}
} // namespace

// Lets the types travel through the columns of a test table. The macro has to stand outside any
// namespace, hence after the closing brace above.
Q_DECLARE_METATYPE(View)
Q_DECLARE_METATYPE(VectorUnit)

class TestRenderExact : public QObject {
    Q_OBJECT
private slots:
    // Runs after every data row, also after one that failed and returned early, so a unit or row
    // method chosen by one row cannot leak into the next.
    void cleanup()
    {
        SetVectorUnit(BestVectorUnit());
        UseAffineRows(true);
    }
    void randomViews_data();
    void randomViews();
    void chosenViews_data();
    void chosenViews();
};

void TestRenderExact::randomViews_data()
{
    QTest::addColumn<VectorUnit>("unit");
    QTest::addColumn<bool>("affine");
    QTest::newRow("baseline vectors") << VectorUnit::Baseline << true;
    QTest::newRow("baseline vectors, a reciprocal a pixel") << VectorUnit::Baseline << false;
    if (BestVectorUnit() == VectorUnit::Avx2) {
        QTest::newRow("AVX2") << VectorUnit::Avx2 << true;
        QTest::newRow("AVX2, a reciprocal a pixel") << VectorUnit::Avx2 << false;
    }
}

void TestRenderExact::randomViews()
{
    QFETCH(VectorUnit, unit);
    QFETCH(bool, affine);
    QVERIFY(SetVectorUnit(unit));
    UseAffineRows(affine);
    // TEXELVUE_SEED repeats a reported run.
    const QByteArray given = qgetenv("TEXELVUE_SEED");
    const std::uint64_t seed = given.isEmpty() ? 20240611 : given.toULongLong();
    // A new engine for each row of the table, so all of them meet the same 1500 views.
    std::mt19937_64 random(seed);
    for (int index = 0; index < 1500; ++index) {
        // View number n depends on the draws for the views before it, so a reported view is
        // reached by running the loop from 0 with its seed. The index doubles as the texture's
        // seed.
        const View view = RandomView(random);
        if (const auto difference = Difference(view, static_cast<std::uint32_t>(index)))
            QFAIL(qPrintable(QString("seed %1 view %2 (%3): %4")
                                 .arg(seed).arg(index).arg(view.Describe(), *difference)));
    }
}

void TestRenderExact::chosenViews_data()
{
    QTest::addColumn<View>("view");
    const auto square = [](double alfa, double beta, double distance, double window, int size, int textureWidth,
                           int textureHeight) {
        return View{alfa, beta, distance, -window, window, -window, window, size, size, textureWidth, textureHeight};
    };
    // Texel widths that are whole fractions of the square put many hit points
    // on texel edges: 20 texels are one unit wide.
    QTest::newRow("default view, 256 texels") << square(30, 25, 50, 0.1, 600, 256, 256);
    QTest::newRow("default view, 20 texels: edges at whole units") << square(30, 25, 50, 0.1, 600, 20, 20);
    QTest::newRow("default view, 40 texels") << square(30, 25, 50, 0.1, 600, 40, 40);
    QTest::newRow("straight down, 20 texels: hits on whole units") << square(90, 90, 50, 0.2, 200, 20, 20);
    QTest::newRow("straight down, 256 texels") << square(0, 90, 10, 1, 256, 256, 256);
    QTest::newRow("horizon in the image") << square(45, 2, 10, 4, 600, 256, 256);
    QTest::newRow("horizon, third quadrant") << square(225, 5, 25, 0.3, 300, 64, 48);
    QTest::newRow("no texture") << square(30, 25, 50, 0.1, 600, 0, 0);
    QTest::newRow("empty texture") << square(30, 25, 50, 0.1, 600, -1, -1);
    QTest::newRow("eye in the plane, close: one texel everywhere") << square(30, 0, 8, 0.1, 200, 256, 256);
    QTest::newRow("eye at the origin") << square(30, 25, 0, 0.1, 200, 256, 256);
    QTest::newRow("eye a hair above the plane") << square(30, 1e-12, 8, 0.5, 200, 256, 256);
    QTest::newRow("looking away") << square(30, 25, -50, 0.1, 200, 256, 256);
    QTest::newRow("eye below the plane") << square(30, -25, 50, 0.1, 200, 256, 256);
    // From below the plane, where the frame is mirrored, and just past the
    // angles where it is written down directly.
    QTest::newRow("below, default distance, 600 pixels") << square(30, -25, 50, 0.1, 600, 256, 256);
    QTest::newRow("below, second quadrant, 20 texels") << square(120, -40, 30, 0.3, 300, 20, 20);
    QTest::newRow("below, straight up") << square(300, -89, 50, 0.3, 300, 40, 40);
    QTest::newRow("below, horizon in the image") << square(210, -2, 10, 4, 400, 256, 256);
    QTest::newRow("below, a hair under the plane") << square(45, -0.03, 8, 0.5, 200, 256, 256);
    QTest::newRow("just above 0") << square(0.03, 25, 50, 0.1, 300, 256, 256);
    QTest::newRow("just above 90, below") << square(90.03, -25, 50, 0.1, 300, 20, 20);
    QTest::newRow("just above 180, steep") << square(180.03, 89, 50, 0.2, 300, 256, 256);
    QTest::newRow("just short of 360") << square(359.99, 25, 50, 0.1, 300, 40, 40);
    QTest::newRow("a hair above the plane") << square(30, 0.03, 8, 0.5, 200, 256, 256);
    QTest::newRow("typed -30 below") << square(-30, -25, 50, 0.1, 300, 256, 256);
    QTest::newRow("typed 370, straight down") << square(370, 89, 50, 0.3, 300, 20, 20);
    QTest::newRow("eye below the plane, looking up at the whole square") << square(200, -60, 40, 0.4, 300, 256, 256);
    QTest::newRow("eye straight below") << square(0, -90, 30, 0.5, 200, 64, 64);
    QTest::newRow("eye a hair below the plane") << square(30, -1e-9, 8, 0.5, 200, 256, 256);
    QTest::newRow("eye just above the plane, square across the horizon") << square(30, 0.5, 15, 0.3, 300, 256, 256);
    QTest::newRow("alfa a hair above 0") << square(1e-12, 25, 50, 0.2, 300, 256, 256);
    QTest::newRow("alfa a hair below 90") << square(90 - 1e-12, 30, 50, 0.2, 300, 256, 256);
    QTest::newRow("alfa exactly 90, beta 75") << square(90, 75, 50, 0.2, 300, 256, 256);
    QTest::newRow("alfa a hair above 180") << square(180 + 1e-9, 40, 50, 0.2, 300, 256, 256);
    QTest::newRow("alfa 180, eye below") << square(180, -30, 50, 0.2, 300, 256, 256);
    QTest::newRow("alfa 360") << square(360, 25, 50, 0.2, 300, 256, 256);
    // The extreme figures here and below probe the ends of a double: 1e-300 squared underflows to
    // 0, 1e150 squared is 1e300 and still fits, and the far eye's 1e200 squared overflows to
    // infinity. Both passes have to end alike in all three cases.
    QTest::newRow("window below a pixel's width") << square(30, 25, 50, 1e-300, 100, 256, 256);
    QTest::newRow("huge window") << square(30, 25, 50, 1e150, 100, 256, 256);
    QTest::newRow("far eye") << square(30, 25, 1e200, 1e-190, 100, 256, 256);
    QTest::newRow("one texel wide, 20-unit margin") << square(90, 89, 50, 0.8, 200, 1, 3);
    QTest::newRow("512 x 300 texture") << square(120, 60, 40, 0.4, 300, 512, 300);
    QTest::newRow("square out of view") << View{30, 25, 50, 0.5, 0.6, 0.5, 0.6, 200, 200, 256, 256};
    QTest::newRow("reversed, asymmetric window") << View{200, 35, 30, 0.3, -0.1, 0.2, -0.05, 250, 150, 100, 60};
    QTest::newRow("zero-width window fails in both") << View{30, 25, 50, 0.1, 0.1, -0.1, 0.1, 50, 50, 16, 16};
    QTest::newRow("one pixel") << square(30, 25, 50, 0.1, 1, 256, 256);
}

void TestRenderExact::chosenViews()
{
    QFETCH(View, view);
    // Each vector unit, rows stepped and rows with a reciprocal a pixel.
    for (const VectorUnit unit : AllVectorUnits) {
        // A unit that cannot be selected is skipped rather than failed, so the test still passes
        // where only some of them are available.
        if (!SetVectorUnit(unit))
            continue;
        for (const bool affine : {true, false}) {
            UseAffineRows(affine);
            // The fixed seed 7 gives every combination the same texture, so a mismatch points at
            // the unit or the row method.
            if (const auto difference = Difference(view, 7))
                QFAIL(qPrintable(QString("%1, %2: %3: %4")
                                     .arg(unit == VectorUnit::Avx2 ? "AVX2" : "baseline vectors")
                                     .arg(affine ? "stepped rows" : "a reciprocal a pixel")
                                     .arg(view.Describe(), *difference)));
        }
    }
}


QTEST_APPLESS_MAIN(TestRenderExact)
#include "tst_render_exact.moc"
