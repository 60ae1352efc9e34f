#pragma once

#include "ViewFile.h"

#include <QList>
#include <QObject>

class QAction;
class QWidget;
class TControl_Panel;
class TDraw3D;
class TFormOfTexture;
class THorizonAid;
class TLabState;
class TSamplingLab;
class TTeachingAids;

// Saved views and saved pictures, in the view window's menu:
// - "Save view..." (Ctrl+S) and "Open view..." (Ctrl+O): the view as a small
//   JSON file (see ViewFile.h). Opening loads the texture (or makes its test
//   pattern), sets the sampling mode and the overlays, writes the panel's
//   fields and renders; a file that cannot be read, a texture that cannot be
//   loaded, or figures that give no render pass, is refused with its reason
//   before anything changes.
// - "Save image...", "Save image with overlays..." and "Copy image" (Ctrl+C)
//   in the view window, and the same three in the texture window's menu.
//   Without overlays the file holds the picture's own pixels; with them, what
//   the window shows. No save writes over the texture in use.
// A view's choices are the sampling lab's (SamplingChoices), the view
// footprint's and the horizon's.
class TViewFiles : public QObject {
    Q_OBJECT

public:
    TViewFiles(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel, TSamplingLab *sampling,
               TLabState *state);

    // The view on show. Throws TexelError when no view has been rendered yet.
    SavedView CurrentView() const;
    // Refuses a path that is one of FilesInUse (see RefuseWritingOver).
    void SaveViewTo(const QString &path) const;
    // Throws TexelError, having changed nothing, for a file it refuses: one
    // that cannot be read, whose texture cannot be loaded, that asks for an
    // option this Texelvue lacks, or whose figures give no pass.
    void OpenViewFrom(const QString &path);
    // The files no save may write over: the texture in use and the texture of
    // the view file opened last.
    QStringList FilesInUse() const;

    QAction *SaveViewAction = nullptr;
    QAction *OpenViewAction = nullptr;

private:
    void AddPictureItems(QWidget *window, bool toMenu, const std::function<QImage()> &plain,
                         const std::function<QImage()> &withOverlays);

    TDraw3D *View;
    TFormOfTexture *TextureWindow;
    TControl_Panel *Panel;
    TSamplingLab *Sampling;
    TLabState *State;
    QString OpenedViewTexture; // the texture the view file opened last names; empty for none
};
