#pragma once

#include "ErrorTable.h"
#include "RowBands.h"

#include <QDialog>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class QTimer;
class TDraw3D;
class TFormOfTexture;
class TSamplingLab;

// "Error table…" in the view window's menu: every sampling mode's mean and
// largest error against the ground truth and its covered pixels for the view
// on show (ErrorTableOf), each mode with the menus' options and truth, worked
// out on all cores off the window's thread with a progress bar, in a table
// sorted by any column (a click on its head) and copied as Markdown ("Copy").
class TErrorTableDialog : public QDialog {
    Q_OBJECT

public:
    TErrorTableDialog(TDraw3D *view, TFormOfTexture *textureWindow, TSamplingLab *sampling);
    ~TErrorTableDialog() override;

    // Starts working the table out for the view on show, stopping one under way.
    void Compute();
    bool Computing() const { return Worker != nullptr; }
    const std::vector<ErrorTableRow> &Rows() const { return Shown; }

    QAction *OpenAction = nullptr; // "Error table…"
    QTableWidget *Table = nullptr;
    QPushButton *CopyButton = nullptr;
    QProgressBar *Progress = nullptr;
    QLabel *Caption = nullptr;

signals:
    void computed();

private:
    struct Work;
    void Stop();
    void Finished();

    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    TSamplingLab *Sampling;
    std::shared_ptr<Work> Running;
    QThread *Worker = nullptr;
    QTimer *Poll = nullptr;
    std::vector<ErrorTableRow> Shown;
};
