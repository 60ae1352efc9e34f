// The lab's costly pictures off the GUI thread, on the real windows: a newer
// view supersedes the render under way, the window keeps the last complete
// picture and the figures that belong to it, and a long render says how far
// it has come.
#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "GuiTestMain.h"
#include "ImageView.h"
#include "ErrorTableDialog.h"
#include "Lab.h"
#include "ModeGrid.h"
#include "PictureFiles.h"
#include "NavigationKeys.h"
#include "RenderWorker.h"
#include "RowBands.h"
#include "SamplingLab.h"
#include "TestTextures.h"
#include "UnitOfTexture.h"
#include "ViewFiles.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

namespace {
// The lab's picture of the view as it stands, rendered apart from the window.
Bitmap FreshPicture(const LabPicture &picture)
{
    ViewState view = *Draw3D;
    MipPyramid pyramid;
    RenderLabPicture(view, &FormOfTexture->Texture, picture, pyramid);
    return view.Image;
}

// The row bands' clock, as the test sets it: the worker reads the time its
// passes take on it, so that a pass can look long or short on any machine.
std::atomic<double> BandSeconds{0};
double ReadBandSeconds()
{
    return BandSeconds.load();
}

void SendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget *image = Draw3D->ImageView;
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(image, &event);
}
} // namespace

class TestLiveLab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newerViewSupersedes_data();
    void newerViewSupersedes();
    void longPassesKeepPicturesComingDuringADrag_data();
    void longPassesKeepPicturesComingDuringADrag();
    void keepsTheCompletePictureAndItsFigures();
    void longRenderShowsProgress();
    void nearestPassSupersedesTheWorker();
    void errorTableOfTheViewOnShow();
    void gridOfModesPanesAsTheirModes();

private:
    void WaitForPicture();
    void LongPassOnOneThread(const QString &mode, bool error);

    std::unique_ptr<TexelvueApplication> App;
    TexelvueLab *Lab = nullptr;
};

void TestLiveLab::initTestCase()
{
    App = std::make_unique<TexelvueApplication>();
    QVERIFY(Draw3D && FormOfTexture);
    Lab = new TexelvueLab(Draw3D, FormOfTexture, Control_Panel);
    FormOfTexture->SetTexture(SelfNamingTexture(256, 256));
}

void TestLiveLab::cleanupTestCase()
{
    App.reset();
}

void TestLiveLab::init()
{
    Lab->Sampling->Action("overlay.error")->setChecked(false);
    Lab->Sampling->Action("truth.blended")->setChecked(true);
    Lab->Sampling->Action("sampling.nearest")->setChecked(true);
    Draw3D->SetImageSize(600, 600);
    Draw3D->AlfaView = 30;
    Draw3D->BetaView = 25;
    Draw3D->CenterDist = 50;
    Draw3D->X1 = Draw3D->Y1 = -0.1;
    Draw3D->X2 = Draw3D->Y2 = 0.1;
    Draw3D->RenderPlane();
    QVERIFY(Draw3D->PassComplete);
}

void TestLiveLab::WaitForPicture()
{
    QTRY_VERIFY_WITH_TIMEOUT(!Lab->Sampling->Computing(), 60000);
}

void TestLiveLab::cleanup()
{
    SetRowBandThreads(0);
    SetRowBandClock(nullptr);
}

// The picture of `mode` (with the heat map where `error`) at 1000 x 1000,
// supersampled 16 x 16 where supersampled, on one thread, with the bands'
// clock standing still until the test moves it: large enough that no pass
// can end between two steps on any machine (the thread count is pinned, as
// more threads would shorten the pass). cleanup() gives the pool and the
// clock back.
void TestLiveLab::LongPassOnOneThread(const QString &mode, bool error)
{
    SetRowBandThreads(1);
    BandSeconds = 0;
    SetRowBandClock(ReadBandSeconds);
    Draw3D->SetImageSize(1000, 1000);
    Lab->Sampling->Action("supersampled.samples.16")->setChecked(true);
    Lab->Sampling->Action(mode)->setChecked(true);
    Lab->Sampling->Action("overlay.error")->setChecked(error);
    WaitForPicture();
}

void TestLiveLab::newerViewSupersedes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("error");
    QTest::newRow("heat map") << "sampling.nearest" << true;
    QTest::newRow("supersampled 16") << "sampling.supersampled" << false;
}

void TestLiveLab::newerViewSupersedes()
{
    QFETCH(QString, mode);
    QFETCH(bool, error);
    // The bands' clock stands still: each pass looks to have only begun when
    // the next key comes, and is stopped for it.
    LongPassOnOneThread(mode, error);
    const Bitmap before = Draw3D->Image;
    const int completedBefore = Lab->Sampling->Worker->PassesCompleted();

    // Ten key steps in a row, as fast as the keys come: each asks for a picture.
    Draw3D->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Draw3D));
    QSignalSpy shown(Draw3D, &TDraw3D::rendered);
    for (int step = 0; step < 10; ++step)
        QTest::keyClick(Draw3D, Qt::Key_Left);
    QCOMPARE(Draw3D->AlfaView, 40.0);
    QVERIFY(Lab->Sampling->Computing());
    // Until the newest is complete, the window shows the picture it had.
    bool otherPicture = false;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 if (!Lab->Sampling->Computing())
                                     return true;
                                 otherPicture = otherPicture || !(Draw3D->Image == before) || !shown.isEmpty();
                                 return false;
                             }()),
                             60000);
    QVERIFY(!otherPicture);

    // Only the newest view was shown and rendered to its end: the first one
    // stopped at a band, the eight between were never begun.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(Lab->Sampling->Worker->PassesCompleted() - completedBefore, 1);
    QVERIFY(Draw3D->Image == FreshPicture(Lab->Sampling->Picture()));
}

void TestLiveLab::longPassesKeepPicturesComingDuringADrag_data()
{
    newerViewSupersedes_data();
}

// A drag whose steps come while a pass runs that takes a second on the bands'
// clock: the pass under way is finished and shown, a view passed through,
// while the view goes on from the newest step; then the newest view's. The
// step between, superseded before it began, is never rendered.
void TestLiveLab::longPassesKeepPicturesComingDuringADrag()
{
    QFETCH(QString, mode);
    QFETCH(bool, error);
    LongPassOnOneThread(mode, error);

    QList<ViewParameters> shown; // the figures of each picture put on show
    ViewState first;             // the first picture's state, and the view's figures then
    ViewParameters figuresThen;
    const QMetaObject::Connection watching = connect(Draw3D, &TDraw3D::rendered, this, [&] {
        if (!Draw3D->PassComplete)
            return;
        if (shown.isEmpty()) {
            first = Draw3D->PictureState();
            figuresThen = ViewParametersOf(*Draw3D);
        }
        shown << Draw3D->ShownFigures;
    });
    const auto unwatch = qScopeGuard([&] { disconnect(watching); });
    const QPoint start(500, 500);
    SendMouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, start + QPoint(4, 0), Qt::LeftButton);
    const ViewParameters passedThrough = ViewParametersOf(*Draw3D);
    const LabPicture picture = Lab->Sampling->Picture();
    QVERIFY(Lab->Sampling->Computing());
    QTRY_VERIFY_WITH_TIMEOUT(Lab->Sampling->Worker->Now().Number == Draw3D->PassesAsked, 60000);
    BandSeconds = 1;
    SendMouse(QEvent::MouseMove, start + QPoint(8, 0), Qt::LeftButton);
    BandSeconds = 2;
    SendMouse(QEvent::MouseMove, start + QPoint(12, 0), Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, start + QPoint(12, 0), Qt::NoButton);
    const ViewParameters newest = ViewParametersOf(*Draw3D);
    QVERIFY(!(newest == passedThrough));

    // The first step's picture comes while the newest is on its way, with
    // the mapping it was drawn with and the newest figures kept for the drag.
    WaitForPicture();
    QVERIFY(!shown.isEmpty());
    QVERIFY(shown.first() == passedThrough);
    QVERIFY(figuresThen == newest);
    ViewState drawn = first;
    MipPyramid pyramid;
    RenderLabPicture(drawn, &FormOfTexture->Texture, picture, pyramid);
    QVERIFY(first.Image == drawn.Image);
    QCOMPARE(shown.size(), 2);
    QVERIFY(shown.last() == newest);
    QVERIFY(Draw3D->Image == FreshPicture(Lab->Sampling->Picture()));
}

void TestLiveLab::keepsTheCompletePictureAndItsFigures()
{
    Lab->Sampling->Action("overlay.error")->setChecked(true);
    WaitForPicture();
    const Bitmap first = Draw3D->Image;
    const LabPictureFacts facts = Lab->Sampling->Facts();
    const QString inspected = Lab->Sampling->InspectorLines(300, 400);
    const double scale = Draw3D->ScaleX;
    QVERIFY(!inspected.isEmpty());

    // A narrower window: another mapping, another picture.
    Draw3D->X1 = Draw3D->Y1 = -0.05;
    Draw3D->X2 = Draw3D->Y2 = 0.05;
    QSignalSpy shown(Draw3D, &TDraw3D::rendered);
    Draw3D->RenderPlane();
    QVERIFY(Lab->Sampling->Computing());
    // While the new picture is on its way, every check sees the old one whole
    // with its own figures: the mean error, the inspector, the mapping.
    bool mixed = false;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 if (shown.isEmpty())
                                     mixed = mixed || !(Draw3D->Image == first) || Draw3D->ScaleX != scale ||
                                             Lab->Sampling->Facts().MeanError != facts.MeanError ||
                                             Lab->Sampling->InspectorLines(300, 400) != inspected ||
                                             Draw3D->ShownFigures.X1 != -0.1 || Lab->Files->CurrentView().Figures.X2 != 0.1;
                                 return !shown.isEmpty();
                             }()),
                             60000);
    QVERIFY(!mixed);
    QCOMPARE(Draw3D->ScaleX, 6000.0);
    QCOMPARE(Lab->Files->CurrentView().Figures.X2, 0.05);
    QVERIFY(Draw3D->Image == FreshPicture(Lab->Sampling->Picture()));
    QVERIFY(Lab->Sampling->InspectorLines(300, 400) != inspected);
    QVERIFY(Lab->Sampling->DrawnPicture() && Lab->Sampling->DrawnPicture()->Error);
}

void TestLiveLab::longRenderShowsProgress()
{
    // A large image on one thread: the ground truth takes seconds.
    SetRowBandThreads(1);
    const auto allCores = qScopeGuard([] { SetRowBandThreads(0); });
    Draw3D->SetImageSize(1600, 1600);
    Lab->Sampling->Action("truth.squares")->setChecked(true);
    Lab->Sampling->Action("overlay.error")->setChecked(true);
    QVERIFY(Lab->Sampling->Computing());
    QVERIFY(Lab->Sampling->ProgressText().isEmpty()); // not at once
    const QRegularExpression stage("^Error against ground truth 16\u00d716, texels as squares: (\\d+) %$");
    QTRY_VERIFY_WITH_TIMEOUT(stage.match(Lab->Sampling->ProgressText()).hasMatch(), 60000);
    // The percentage grows as the bands end.
    QTRY_VERIFY_WITH_TIMEOUT(stage.match(Lab->Sampling->ProgressText()).captured(1).toInt() > 0, 60000);
    WaitForPicture();
    QVERIFY(Lab->Sampling->ProgressText().isEmpty());
    QCOMPARE(Draw3D->Image.Width(), 1600);
}

void TestLiveLab::nearestPassSupersedesTheWorker()
{
    // The window's own pass, asked for while the worker renders, wins: the
    // worker's picture never replaces it.
    Lab->Sampling->Action("overlay.error")->setChecked(true);
    QVERIFY(Lab->Sampling->Computing());
    QSignalSpy shown(Draw3D, &TDraw3D::rendered);
    Lab->Sampling->Action("overlay.error")->setChecked(false);
    QCOMPARE(shown.count(), 1);
    QVERIFY(!Lab->Sampling->Computing());
    const Bitmap nearest = Draw3D->Image;
    // Whatever the worker still had under way ends without a picture.
    QTRY_COMPARE(Lab->Sampling->Worker->Now().Number, 0ULL);
    QCoreApplication::processEvents();
    QCOMPARE(shown.count(), 1);
    QVERIFY(Draw3D->Image == nearest);
    QVERIFY(!Lab->Sampling->DrawnPicture());
}

// "Error table…": every mode's figures for the view on show, with the
// menus' options and truth, worked out off the window's thread; sorted by a
// column's head; copied as Markdown.
void TestLiveLab::errorTableOfTheViewOnShow()
{
    Lab->Sampling->Action("truth.squares")->setChecked(true);
    Lab->Sampling->Action("supersampled.samples.3")->setChecked(true);
    Lab->Sampling->Action("sampling.bilinear")->setChecked(true);
    WaitForPicture();
    TErrorTableDialog *dialog = Lab->ErrorTable;
    const auto closed = qScopeGuard([dialog] { dialog->close(); });
    dialog->OpenAction->trigger();
    QVERIFY(dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->Computing(), 60000);

    MipPyramid pyramid;
    SamplingOptions options = Lab->Sampling->Choices();
    const std::vector<ErrorTableRow> rows =
        ErrorTableOf(Draw3D->PictureState(), &FormOfTexture->Texture, options, GroundTruth::Squares, pyramid);
    QCOMPARE(dialog->Rows().size(), rows.size());
    QCOMPARE(QString::fromStdString(ErrorTableMarkdown(dialog->Rows())),
             QString::fromStdString(ErrorTableMarkdown(rows)));
    QCOMPARE(dialog->Table->rowCount(), int(rows.size()));
    QCOMPARE(dialog->Table->item(4, 0)->text(), QString("supersampled:3"));

    // Sorted by the mean error, smallest first.
    dialog->Table->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    for (int row = 1; row < dialog->Table->rowCount(); ++row)
        QVERIFY(dialog->Table->item(row - 1, 1)->data(Qt::DisplayRole).toDouble() <=
                dialog->Table->item(row, 1)->data(Qt::DisplayRole).toDouble());
    dialog->CopyButton->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(ErrorTableMarkdown(rows)));
}

// "Grid of modes › 2 × 2": four abutting panes, each its mode's own render
// at the pane's size with its y bounds fitted, labelled over its top edge with
// its mode and mean error; a key step moves them together.
void TestLiveLab::gridOfModesPanesAsTheirModes()
{
    QAction *grid = Draw3D->findChild<QAction *>("grid.nearest,mipmap,anisotropic:16,ewa");
    QAction *none = Draw3D->findChild<QAction *>("grid.none");
    QVERIFY(grid && none);
    const auto back = qScopeGuard([none] { none->trigger(); });
    grid->trigger();
    WaitForPicture();
    for (const double alfa : {30.0, 31.0}) {
        if (alfa != 30) {
            Draw3D->AlfaView = alfa;
            Draw3D->RenderPlane();
            WaitForPicture();
        }
        SamplingOptions nearest, mipmap, anisotropic, ewa;
        mipmap.Mode = SamplingMode::Mipmap;
        anisotropic.Mode = SamplingMode::Anisotropic;
        anisotropic.MaxAniso = 16;
        ewa.Mode = SamplingMode::Ewa;
        for (SamplingOptions *options : {&nearest, &mipmap, &ewa})
            options->MaxAniso = Lab->Sampling->Choices().MaxAniso;
        const SamplingOptions modes[] = {nearest, mipmap, anisotropic, ewa};
        for (int index = 0; index < 4; ++index) {
            const PaneBox box = PaneOf({2, 2}, index, 600, 600);
            QCOMPARE(box.Width, 300);
            ViewState pane;
            pane.SetImageSize(300, 300);
            const YBounds fitted = FittedYBounds(-0.1, 0.1, -0.1, 0.1, 300, 300);
            SetViewParameters(pane, {alfa, 25, 50, -0.1, 0.1, fitted.Y1, fitted.Y2});
            MipPyramid pyramid;
            RenderSampled(pane, &FormOfTexture->Texture, modes[index], pyramid);
            for (int row = 0; row < 300; ++row)
                QVERIFY2(std::memcmp(Draw3D->Image.ScanLine(box.Top + row) + 3 * box.Left, pane.Image.ScanLine(row),
                                     3 * 300) == 0,
                         qPrintable(QString("pane %1, row %2").arg(index).arg(row)));
        }
        QCOMPARE(Lab->Sampling->Facts().PaneMeanErrors.size(), std::size_t(4));
    }
    // The labels over each pane's top edge, in the window and not in the picture.
    const QImage shown = PictureShownBy(Draw3D->ImageView);
    const QImage bare = PictureOfBitmap(Draw3D->Image);
    for (const QPoint at : {QPoint(20, 14), QPoint(320, 14), QPoint(20, 314), QPoint(320, 314)}) {
        bool labelled = false;
        for (int x = at.x(); x < at.x() + 60 && !labelled; ++x)
            labelled = shown.pixel(x, at.y()) != bare.pixel(x, at.y());
        QVERIFY2(labelled, qPrintable(QString("no label at %1, %2").arg(at.x()).arg(at.y())));
    }
}

TEXELVUE_GUI_TEST_MAIN(TestLiveLab)
#include "tst_live_lab.moc"
