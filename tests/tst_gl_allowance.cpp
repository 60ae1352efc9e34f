// What OpenGL and Vulkan permit for a filter: the definition's own picture
// is exact, and deliberately wrong pictures (half a pixel off, a level off,
// the texture mirrored) are flagged outside, each for the bound it breaks.
#include "GlAllowance.h"
#include "MipPyramid.h"
#include "Sampling.h"
#include "SamplingPictures.h"
#include "TestTextures.h"

#include <QTest>

#include <algorithm>
#include <cstring>

namespace {
ViewState Rendered(ViewState view, const Bitmap &texture, const SamplingOptions &options)
{
    MipPyramid pyramid;
    RenderSampled(view, &texture, options, pyramid);
    return view;
}

Bitmap Mirrored(const Bitmap &texture)
{
    Bitmap mirrored(texture.Width(), texture.Height());
    for (int row = 0; row < texture.Height(); ++row)
        for (int column = 0; column < texture.Width(); ++column)
            std::memcpy(mirrored.ScanLine(row) + 3 * column,
                        texture.ScanLine(row) + 3 * (texture.Width() - 1 - column), 3);
    return mirrored;
}
} // namespace

class TestGlAllowance : public QObject {
    Q_OBJECT

private slots:
    // The definition itself is exact on every covered pixel.
    void definitionIsExact_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("nearest") << int(SamplingMode::Nearest);
        QTest::newRow("bilinear") << int(SamplingMode::Bilinear);
        QTest::newRow("mipmap") << int(SamplingMode::Mipmap);
        QTest::newRow("anisotropic") << int(SamplingMode::Anisotropic);
    }
    void definitionIsExact()
    {
        QFETCH(int, mode);
        const Bitmap texture = Varied(256, 256);
        const SamplingOptions options{SamplingMode(mode), 16, 4};
        ViewState view = SquareWindowView(30, 25, 50, 0.1);
        const ViewState definition = Rendered(view, texture, options);
        view.PreparePass();
        const GlJudgement judgement = JudgeWithinGl(view, texture, options, definition.Image, definition.Image);
        const std::vector<std::uint8_t> covered = CoverageOf(view, 256, 256, options);
        QCOMPARE(judgement.Exact, (long long)std::count(covered.begin(), covered.end(), 1));
        QVERIFY(judgement.Exact > 300000);
        QCOMPARE(judgement.Allowed + judgement.Outside, 0LL);
        QVERIFY(VerdictPicture(judgement, definition.Image) == definition.Image);
    }

    // Wrong pictures: the view half a pixel to the right and down (as an
    // unshifted projection draws it), the level of detail one level up (the
    // bias +1), the texture mirrored left to right. Each is flagged outside
    // on a large share of its pixels, for the bound named.
    void wrongPicturesAreOutside_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<double>("leastShare"); // of the counted pixels outside
        QTest::addColumn<int>("broken");
        QTest::addColumn<bool>("gradient"); // the self-naming texture, smooth, instead of the varied one
        for (const int mode : {int(SamplingMode::Nearest), int(SamplingMode::Bilinear), int(SamplingMode::Mipmap)}) {
            const QByteArray name = SamplingModeName(SamplingMode(mode)).data();
            const int value = mode == int(SamplingMode::Nearest) ? int(GlBreak::Texel) : int(GlBreak::Value);
            QTest::newRow(name + ", half a pixel off") << mode << "shifted" << 0.3 << value << false;
            QTest::newRow(name + ", texture mirrored") << mode << "mirrored" << 0.5 << value << false;
        }
        QTest::newRow("mipmap, a level off") << int(SamplingMode::Mipmap) << "level" << 0.3 << int(GlBreak::Value)
                                             << false;
        // The anisotropic filter's bounds are those of the footprint's texels:
        // on a smooth texture a mirrored one lies far beyond them.
        QTest::newRow("anisotropic, texture mirrored")
            << int(SamplingMode::Anisotropic) << "mirrored" << 0.5 << int(GlBreak::Value) << true;
    }
    void wrongPicturesAreOutside()
    {
        QFETCH(int, mode);
        QFETCH(QString, wrong);
        QFETCH(double, leastShare);
        QFETCH(int, broken);
        QFETCH(bool, gradient);
        const Bitmap texture = gradient ? SelfNamingTexture(256, 256) : Varied(256, 256);
        const SamplingOptions options{SamplingMode(mode), 16, 4};
        ViewState view = SquareWindowView(30, 12, 50, 0.1);
        const ViewState definition = Rendered(view, texture, options);
        ViewState other = view;
        SamplingOptions otherOptions = options;
        Bitmap otherTexture = texture;
        if (wrong == "shifted") {
            // Half a pixel: 0.1 / 600 of the window's 0.2 either way.
            other.X1 -= 0.2 / 1200, other.X2 -= 0.2 / 1200, other.Y1 -= 0.2 / 1200, other.Y2 -= 0.2 / 1200;
        } else if (wrong == "level") {
            otherOptions.LodBias = 1;
        } else {
            otherTexture = Mirrored(texture);
        }
        const ViewState picture = Rendered(other, otherTexture, otherOptions);
        view.PreparePass();
        const GlJudgement judgement = JudgeWithinGl(view, texture, options, definition.Image, picture.Image);
        const long long counted = judgement.Exact + judgement.Allowed + judgement.Outside;
        qInfo("%lld exact, %lld allowed, %lld outside of %lld", judgement.Exact, judgement.Allowed, judgement.Outside,
              counted);
        QVERIFY2(judgement.Outside >= leastShare * counted, qPrintable(QString::number(judgement.Outside)));
        long long named = 0;
        for (std::size_t at = 0; at < judgement.Breaks.size(); ++at)
            named += judgement.Breaks[at] == GlBreak(broken);
        QVERIFY(named * 2 > judgement.Outside);
    }

    // One pixel's bounds by hand: seen straight down at one texel a pixel,
    // the sample point a quarter texel right of a texel centre; bilinear
    // there blends two texels 3/4 and 1/4, and the coordinate's bound
    // (1/16 texel, and 1/16 pixel of one texel a pixel) moves that weight by
    // 1/8 either way.
    void boundsOfOnePixel()
    {
        // A 2 x 1 texture: blue 0 and 160.
        Bitmap texture(2, 1);
        std::memset(texture.ScanLine(0), 0, 6);
        texture.ScanLine(0)[3] = 160;
        // Straight down from 20 units, a window of 2 x 2 pixels over the square.
        ViewState view = SquareWindowView(90, 90, 20, 0.5);
        view.SetImageSize(2, 2);
        view.PreparePass();
        const SamplingOptions bilinear{SamplingMode::Bilinear, 16, 4};
        const MipPyramid pyramid(texture);
        for (int column = 0; column < 2; ++column) {
            const GlBounds bounds = GlBoundsAt(view, texture, pyramid, bilinear, column, 0);
            QVERIFY(bounds.MayBeTexture);
            QVERIFY(bounds.High[0] >= bounds.Low[0]);
            QVERIFY(bounds.High[0] - bounds.Low[0] <= 160 * 2 * (1.0 / 16 + 1.0 / 16 * 2) + 1e-9);
        }
    }
};

QTEST_GUILESS_MAIN(TestGlAllowance)
#include "tst_gl_allowance.moc"
