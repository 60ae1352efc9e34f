#include "PathDialog.h"

#include "ErrorBox.h"
#include "Errors.h"
#include "PathPlayer.h"
#include "SaveDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString PathFilter()
{
    return QCoreApplication::translate("TPathDialog", "Texelvue path (*.texelvue-path.json *.json)");
}

QString Figure(double value)
{
    return QString::number(value, 'g', 6);
}

QString SpeedText(double speed)
{
    if (speed == 0.5)
        return "½×";
    if (speed == 0.75)
        return "¾×";
    if (speed == 1.5)
        return "1½×";
    return Figure(speed) + "×";
}
} // namespace

TPathDialog::TPathDialog(TPathPlayer *player, QWidget *parent)
    : QDialog(parent)
    , Player(player)
{
    setObjectName("path.dialogWindow");
    setWindowTitle(tr("Path"));
    Keyframes = new QListWidget(this);
    Seconds = new QDoubleSpinBox(this);
    Seconds->setRange(0, MaxPathSeconds);
    Seconds->setDecimals(2);
    Seconds->setSingleStep(0.5);
    Seconds->setSuffix(tr(" s to the next"));
    AddButton = new QPushButton(tr("Add view"), this);
    UpButton = new QPushButton(tr("Up"), this);
    DownButton = new QPushButton(tr("Down"), this);
    DeleteButton = new QPushButton(tr("Delete"), this);
    OpenButton = new QPushButton(tr("Open…"), this);
    SaveButton = new QPushButton(tr("Save…"), this);
    BackButton = new QPushButton(tr("◀ Frame"), this);
    PlayButton = new QPushButton(tr("Play"), this);
    ForwardButton = new QPushButton(tr("Frame ▶"), this);
    SpeedBox = new QComboBox(this);
    for (const double speed : TPathPlayer::Speeds)
        SpeedBox->addItem(SpeedText(speed), speed);
    ExportButton = new QPushButton(tr("Export video…"), this);
    Status = new QLabel(this);
    Keyframes->setAccessibleName(tr("Keyframes"));
    Seconds->setAccessibleName(tr("Seconds to the next keyframe"));
    SpeedBox->setAccessibleName(tr("Playback speed"));
    Status->setAccessibleName(tr("Frame on show"));

    LayOut();
    Connect();
    connect(Player, &TPathPlayer::changed, this, &TPathDialog::Refresh);
    Refresh();
}

// The keyframes' list over the editing buttons, the playback row and the status.
void TPathDialog::LayOut()
{
    auto *edit = new QGridLayout;
    edit->addWidget(AddButton, 0, 0);
    edit->addWidget(UpButton, 0, 1);
    edit->addWidget(DownButton, 0, 2);
    edit->addWidget(DeleteButton, 0, 3);
    edit->addWidget(Seconds, 1, 0, 1, 2);
    edit->addWidget(OpenButton, 1, 2);
    edit->addWidget(SaveButton, 1, 3);
    auto *playback = new QHBoxLayout;
    for (QWidget *control : std::initializer_list<QWidget *>{BackButton, PlayButton, ForwardButton, SpeedBox, ExportButton})
        playback->addWidget(control);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Keyframes);
    layout->addLayout(edit);
    layout->addLayout(playback);
    layout->addWidget(Status);
}

// Each control to what it does to the player.
void TPathDialog::Connect()
{
    const auto selected = [this] { return Keyframes->currentRow(); };
    connect(AddButton, &QPushButton::clicked, Player->AddViewAction, &QAction::trigger);
    connect(UpButton, &QPushButton::clicked, this, [this, selected] {
        const int row = selected();
        Player->MoveKeyframe(row, row - 1);
        Keyframes->setCurrentRow(std::max(row - 1, 0));
    });
    connect(DownButton, &QPushButton::clicked, this, [this, selected] {
        const int row = selected();
        Player->MoveKeyframe(row, row + 1);
        Keyframes->setCurrentRow(std::min(row + 1, Keyframes->count() - 1));
    });
    connect(DeleteButton, &QPushButton::clicked, this, [this, selected] { Player->RemoveKeyframe(selected()); });
    connect(Seconds, &QDoubleSpinBox::valueChanged, this, [this, selected](double seconds) {
        if (!Refreshing)
            Player->SetSeconds(selected(), seconds);
    });
    connect(Keyframes, &QListWidget::currentRowChanged, this, [this] {
        if (!Refreshing)
            Refresh();
    });
    connect(OpenButton, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            const QString file = QFileDialog::getOpenFileName(this, tr("Open path"), QString(),
                                                              PathFilter() + ";;" + tr("All files (*)"), nullptr,
                                                              QFileDialog::DontUseNativeDialog);
            if (!file.isEmpty())
                Player->OpenPathFrom(file);
        });
    });
    connect(SaveButton, &QPushButton::clicked, this, [this] {
        RunGuarded([this] {
            if (Player->Path().Keyframes.empty())
                throw TexelError(tr("The path has no keyframes: add views to it first").toStdString());
            const QString file =
                AskFileToSave(this, tr("Save path"), {PathFilter()}, AddingExtension("texelvue-path.json", "json"));
            if (!file.isEmpty())
                Player->SavePathTo(file);
        });
    });
    connect(BackButton, &QPushButton::clicked, this, [this] { Player->StepFrames(-1); });
    connect(ForwardButton, &QPushButton::clicked, this, [this] { Player->StepFrames(1); });
    connect(PlayButton, &QPushButton::clicked, this, [this] { Player->Playing() ? Player->Pause() : Player->Play(); });
    connect(SpeedBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!Refreshing)
            Player->SetSpeed(SpeedBox->currentData().toDouble());
    });
    connect(ExportButton, &QPushButton::clicked, Player->ExportAction, &QAction::trigger);
}

void TPathDialog::Refresh()
{
    Refreshing = true;
    const auto &keyframes = Player->Path().Keyframes;
    const int row = Keyframes->currentRow();
    Keyframes->clear();
    for (std::size_t index = 0; index < keyframes.size(); ++index) {
        const ViewParameters &figures = keyframes[index].View.Figures;
        const QString time = index + 1 < keyframes.size() ? tr("%1 s").arg(Figure(keyframes[index].Seconds)) : tr("the end");
        Keyframes->addItem(tr("%1. α %2, β %3, D %4: %5")
                               .arg(index + 1)
                               .arg(Figure(figures.AlfaView), Figure(figures.BetaView), Figure(figures.CenterDist), time));
    }
    Keyframes->setCurrentRow(std::min(row < 0 ? 0 : row, Keyframes->count() - 1));
    const int selected = Keyframes->currentRow();
    const bool any = selected >= 0;
    Seconds->setEnabled(any && selected + 1 < Keyframes->count());
    Seconds->setValue(any ? keyframes[std::size_t(selected)].Seconds : 0);
    for (QPushButton *button : {UpButton, DownButton, DeleteButton})
        button->setEnabled(any);
    const int frames = Player->FrameCount();
    for (QPushButton *button : {BackButton, PlayButton, ForwardButton, SaveButton, ExportButton})
        button->setEnabled(frames > 0);
    PlayButton->setText(Player->Playing() ? tr("Pause") : tr("Play"));
    SpeedBox->setCurrentIndex(SpeedBox->findData(Player->Speed()));
    const double fps = TPathPlayer::FramesPerSecond;
    Status->setText(frames == 0 ? tr("No keyframes: add the view on show with \"Add view\"")
                                : tr("Frame %1 of %2, %3 s of %4 s at %5 fps; %6 frames skipped")
                                      .arg(Player->Frame() + 1)
                                      .arg(frames)
                                      .arg(Player->Frame() / fps, 0, 'f', 2)
                                      .arg((frames - 1) / fps, 0, 'f', 2)
                                      .arg(TPathPlayer::FramesPerSecond)
                                      .arg(Player->SkippedFrames()));
    Refreshing = false;
}
