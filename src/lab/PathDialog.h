#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class TPathPlayer;

// The path dialog: the keyframes with the seconds from each to the next,
// their order, open and save, playback (play and pause, a frame back and
// forth, the speed) and the export. A thin window over TPathPlayer.
class TPathDialog : public QDialog {
    Q_OBJECT

public:
    TPathDialog(TPathPlayer *player, QWidget *parent);

    QListWidget *Keyframes = nullptr;   // "1. α 30, β 25, D 50: 2 s"
    QDoubleSpinBox *Seconds = nullptr;  // of the selected keyframe, to the next
    QPushButton *AddButton = nullptr;
    QPushButton *UpButton = nullptr;
    QPushButton *DownButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *OpenButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *BackButton = nullptr;  // a frame back
    QPushButton *PlayButton = nullptr;
    QPushButton *ForwardButton = nullptr; // a frame on
    QComboBox *SpeedBox = nullptr;      // ½× to 2×
    QPushButton *ExportButton = nullptr;
    QLabel *Status = nullptr;           // "Frame 12 of 61, 0.37 s of 2.00 s; 3 frames skipped"

private:
    void LayOut();
    void Connect();
    void Refresh();

    TPathPlayer *Player;
    bool Refreshing = false; // the controls are being set from the player
};
