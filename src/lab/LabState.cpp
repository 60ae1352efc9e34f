#include "LabState.h"

#include "ControlPanel.h"
#include "Errors.h"
#include "Graph3d.h"
#include "HorizonAid.h"
#include "SamplingLab.h"
#include "TeachingAids.h"
#include "UnitOfTexture.h"

#include <QCoreApplication>
#include <QAction>
#include <QFileInfo>
#include <QSignalBlocker>

namespace {
// Brings the action to `checked` as a click would, so that it does its work.
void Show(QAction *action, bool checked)
{
    if (action->isChecked() != checked)
        action->trigger();
}
} // namespace

TLabState::TLabState(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel, TSamplingLab *sampling,
                     TTeachingAids *aids, THorizonAid *horizon)
    : QObject(view)
    , View(view)
    , TextureWindow(textureWindow)
    , Panel(panel)
    , Sampling(sampling)
    , Aids(aids)
    , Horizon(horizon)
{
}

SavedView TLabState::Capture() const
{
    if (!View->PassComplete)
        throw TexelError(QCoreApplication::translate("TLabState", "There is no view to save yet: load a texture and press Start").toStdString());
    SavedView view;
    view.Figures = View->ShownFigures;
    if (TextureWindow->TexturePattern)
        view.Pattern = TextureWindow->TexturePattern;
    else if (!TextureWindow->Texture.IsEmpty() && !TextureWindow->TextureFile.isEmpty())
        view.Texture = QFileInfo(TextureWindow->TextureFile).absoluteFilePath();
    view.Sampling = Sampling->Choices();
    view.Footprint = Aids->ShowFootprintAction->isChecked();
    view.Horizon = Horizon->ShowHorizonAction->isChecked();
    return view;
}

void TLabState::Apply(const SavedView &view)
{
    {
        const QSignalBlocker quiet(View);
        Sampling->SetChoices(view.Sampling);
        Show(Aids->ShowFootprintAction, view.Footprint);
        Show(Horizon->ShowHorizonAction, view.Horizon);
    }
    SetViewParameters(*View, view.Figures);
    Panel->ShowParameters(view.Figures);
    View->RenderPlane();
}
