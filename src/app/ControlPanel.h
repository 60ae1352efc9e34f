#pragma once

#include "Bitmap.h"
#include "ViewParameters.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

struct DragStep;
class DefaultTextureFetch;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TDraw3D;

// The program's folder, with exactly one trailing '/'; set once at start-up.
extern QString ProgramDir;

// The folder of a program file: the path up to its last '/', that '/' dropped
// unless it follows another one, then one '/' appended when missing.
// "/usr/bin/texelvue" gives "/usr/bin/", "/texelvue" gives "/".
QString ProgramDirOf(const QString &programPath);

// The first filter of the file dialog: every kind of picture that the texture
// loader reads, "supported files *.png; *.bmp; *.cur; ..." (any case matches).
QString SupportedFilesFilter();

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
    // Writes the seven fields with texts that ReadParameters reads back as
    // exactly these figures: the start view shows "30", "25", "50", "-0.1",
    // "0.1", "-0.1" and "0.1".
    void ShowParameters(const ViewParameters &parameters);
    // A drag step's write-back (see DragMove): the view state takes the step's
    // angles and distance, and each field that the step rewrites its text.
    void ApplyDragStep(const DragStep &step);
    // Stores the window X1, X2, Y1 and derives Y2 from the image's proportions.
    void SetY2();
    // Texture Load: asks for a file, loads it into the texture window, shows
    // that window (the panel staying in front of it) and enables Start. The
    // file is decoded off the user-interface thread (the windows stay
    // responsive, Texture Load is disabled meanwhile); the handler returns once
    // the load has ended.
    void LoadingOfTexture();
    // Enter in `field`: when Start is enabled, what a click on Start does,
    // SetY2 first for a window field.
    void StartFromField(QLineEdit *field);
    // Hides the view window and ends the program with status 0.
    void Exit();

    QScrollArea *Scroller = nullptr; // the client area; scrolls when the window is smaller
    QWidget *Controls = nullptr;     // the page that holds the controls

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
    void KeepInFront();
    void RecoverFromFieldError();
    QStringList WindowTexts() const;
    // SetY2, noting the texts of the window fields when it fails (and
    // forgetting them when it succeeds).
    void StoreWindowRemembering();

    std::unique_ptr<TDraw3D> OwnedDraw3D;
    QStringList RefusedWindow; // EditX1, EditX2, EditY1 as SetY2 last refused them
};

extern TControl_Panel *Control_Panel;
