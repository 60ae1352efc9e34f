#include "ErrorTableDialog.h"

#include "ErrorBox.h"
#include "Errors.h"
#include "Graph3d.h"
#include "ModeLabels.h"
#include "SamplingLab.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <new>

// What the worker's thread reads and writes; the window's thread reads
// Watch's progress while it runs and the rest once it has ended.
struct TErrorTableDialog::Work {
    ViewState View;
    Bitmap Texture;
    SamplingOptions Options;
    GroundTruth Truth = GroundTruth::Blended;
    RowBandWatch Watch;
    std::vector<ErrorTableRow> Rows;
    QString Failure;
    bool Done = false;
};

namespace {
// The table's heads, also the first row of the Markdown that Copy gives.
QStringList ColumnHeads()
{
    return {TErrorTableDialog::tr("Mode"), TErrorTableDialog::tr("Mean error"), TErrorTableDialog::tr("Largest error"),
            TErrorTableDialog::tr("Covered pixels")};
}
} // namespace

TErrorTableDialog::TErrorTableDialog(TDraw3D *view, TFormOfTexture *textureWindow, TSamplingLab *sampling)
    : QDialog(view)
    , View(view)
    , TextureWindow(textureWindow)
    , Sampling(sampling)
{
    setObjectName("ErrorTable");
    setWindowTitle(tr("Error table"));
    Caption = new QLabel(this);
    Caption->setWordWrap(true);
    Table = new QTableWidget(0, 4, this);
    Table->setHorizontalHeaderLabels(ColumnHeads());
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table->verticalHeader()->hide();
    Progress = new QProgressBar(this);
    Progress->setRange(0, 100);
    CopyButton = new QPushButton(tr("Copy"), this);
    CopyButton->setToolTip(tr("Copies the table as Markdown"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Caption);
    layout->addWidget(Table);
    layout->addWidget(Progress);
    layout->addWidget(CopyButton);
    resize(560, 360);
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        QString markdown = QString::fromStdString(ErrorTableMarkdown(Shown));
        markdown.replace(0, markdown.indexOf('\n'), "| " + ColumnHeads().join(" | ") + " |");
        QGuiApplication::clipboard()->setText(markdown);
    });

    OpenAction = new QAction(tr("Error table…"), View);
    OpenAction->setObjectName("view.errorTable");
    View->addAction(OpenAction);
    View->ContextMenu->addAction(OpenAction);
    connect(OpenAction, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            show();
            raise();
            Compute();
        });
    });
    Poll = new QTimer(this);
    Poll->setInterval(100);
    connect(Poll, &QTimer::timeout, this, [this] {
        if (Running)
            Progress->setValue(int(100 * Running->Watch.Fraction()));
    });
}

TErrorTableDialog::~TErrorTableDialog()
{
    Stop();
}

void TErrorTableDialog::Stop()
{
    if (!Worker)
        return;
    Running->Watch.Stop = true;
    Worker->wait();
    delete Worker;
    Worker = nullptr;
    Running.reset();
    Poll->stop();
}

void TErrorTableDialog::Compute()
{
    if (!View->PassComplete)
        throw TexelError(tr("There is no view to tabulate yet: load a texture and press Start").toStdString());
    Stop();
    auto work = std::make_shared<Work>();
    work->View = View->PictureState();
    work->Texture = TextureWindow->Texture;
    const SamplingChoices choices = Sampling->Choices();
    work->Options = choices;
    work->Truth = choices.Truth;
    Caption->setText(tr("Every mode's error against the ground truth %1\u00d7%1, %2, for the view on show "
                        "(%3 \u00d7 %4)")
                         .arg(GroundTruthSamples)
                         .arg(GroundTruthLabel(work->Truth))
                         .arg(work->View.Image.Width())
                         .arg(work->View.Image.Height()) +
                     tr("; working it out\u2026"));
    Progress->setValue(0);
    Progress->show();
    Running = work;
    Worker = QThread::create([work] {
        try {
            const RowBandScope watched(work->Watch);
            MipPyramid pyramid;
            work->Rows = ErrorTableOf(work->View, work->Texture.IsEmpty() ? nullptr : &work->Texture, work->Options,
                                      work->Truth, pyramid);
            work->Done = true;
        } catch (const RowBandsStopped &) {
        } catch (const std::bad_alloc &) {
            work->Failure = tr("Not enough memory for the error table");
        } catch (const std::exception &error) {
            work->Failure = QString::fromUtf8(error.what());
        }
    });
    connect(Worker, &QThread::finished, this, &TErrorTableDialog::Finished, Qt::QueuedConnection);
    Poll->start();
    Worker->start();
}

void TErrorTableDialog::Finished()
{
    if (!Worker || !Worker->isFinished())
        return;
    const std::shared_ptr<Work> work = Running;
    Worker->wait();
    delete Worker;
    Worker = nullptr;
    Running.reset();
    Poll->stop();
    Progress->hide();
    if (!work->Failure.isEmpty()) {
        ShowErrorBox(work->Failure);
        return;
    }
    if (!work->Done)
        return;
    Shown = work->Rows;
    Table->setSortingEnabled(false);
    Table->setRowCount(int(Shown.size()));
    for (int i = 0; i < int(Shown.size()); ++i) {
        const ErrorTableRow &row = Shown[std::size_t(i)];
        const auto number = [](const QVariant &value) {
            auto *item = new QTableWidgetItem;
            item->setData(Qt::DisplayRole, value);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return item;
        };
        Table->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(ErrorTableModeName(row.Options))));
        Table->setItem(i, 1, number(QString::number(row.MeanError, 'f', 2).toDouble()));
        Table->setItem(i, 2, number(row.LargestError));
        Table->setItem(i, 3, number(QVariant::fromValue(row.CoveredPixels)));
    }
    // In the modes' order until a column's head is clicked.
    Table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    Table->setSortingEnabled(true);
    Caption->setText(Caption->text().remove(tr("; working it out\u2026")));
    emit computed();
}
