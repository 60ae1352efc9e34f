#pragma once

#include "Bitmap.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class DefaultTextureFetch;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TDraw3D;

// The program's folder, with exactly one trailing '/'; set once at start-up.
extern QString ProgramDir;

// The folder of a program file: the path up to its last '/', that '/' dropped
// unless it follows another one, then one '/' appended when missing.
// "/usr/bin/texelvue" gives "/usr/bin/", "/texelvue" gives "/".
QString ProgramDirOf(const QString &programPath);

// The control panel: the view parameters as text, texture loading, Start, Exit.
class TControl_Panel : public QWidget {
    Q_OBJECT

public:
    explicit TControl_Panel(QWidget *parent = nullptr);
    ~TControl_Panel() override;

    // Start-up work done once the panel's controls exist: creates and sets up the
    // view window, gives the view state the panel's start values, finds the
    // program's folder and starts fetching the default texture into it, or into
    // the user's data folder when the program may not write there, in the
    // background (TextureFetch), so that the panel can come up at once.
    void SetDraw3D();

    // Parses the seven edit fields and stores each into the view state at once.
    void ReadParameters();
    // Start: ReadParameters, then one render pass.
    void Plocha();
    // Stores the window X1, X2, Y1 and derives Y2 from the image's proportions.
    void SetY2();
    // Texture Load: asks for a file, loads it into the texture window, shows
    // that window and enables Start. The file is decoded off the user-interface
    // thread (the windows stay responsive, Texture Load is disabled meanwhile);
    // the handler returns once the load has ended.
    void LoadingOfTexture();
    // Hides the view window and ends the program with status 0.
    void Exit();

    QLabel *StaticText10 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *EditAlfaView = nullptr;
    QLabel *StaticText6 = nullptr;
    QLineEdit *EditBetaView = nullptr;
    QLabel *StaticText24 = nullptr;
    QLineEdit *EditD = nullptr;
    QLabel *StaticText14 = nullptr;
    QLabel *StaticText15 = nullptr;
    QLineEdit *EditX1 = nullptr;
    QLineEdit *EditX2 = nullptr;
    QLabel *StaticText16 = nullptr;
    QLineEdit *EditY1 = nullptr;
    QLineEdit *EditY2 = nullptr;
    QPushButton *LoadingButton = nullptr;
    QPushButton *Start_Button = nullptr;
    QPushButton *Exit_Button = nullptr;
    QLabel *AttributionMark = nullptr;
    QLabel *AttributionText = nullptr;
    QFileDialog *OpenDialog1 = nullptr;

    // What LoadingOfTexture reads a chosen file with, on a thread of its own:
    // LoadTexture.
    std::function<Bitmap(const QString &path)> TextureReader;

    // The start-up fetch of the default texture; it keeps its result once it
    // has finished.
    DefaultTextureFetch *TextureFetch = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The view state takes the window, angles and distance that the fields
    // show, the second y bound derived as SetY2 derives it.
    void StoreStartValues();

    std::unique_ptr<TDraw3D> OwnedDraw3D;
};

extern TControl_Panel *Control_Panel;
