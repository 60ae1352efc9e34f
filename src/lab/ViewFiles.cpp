#include "ViewFiles.h"

#include "LabState.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "PictureFiles.h"
#include "SamplingLab.h"
#include "SaveDialog.h"
#include "StandardKeys.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>

namespace {
constexpr qint64 MaxSavedPixels = 64LL * 1024 * 1024;
QString ViewFilter()
{
    return QCoreApplication::translate("TViewFiles", "Texelvue view (*.texelvue.json *.json)");
}

} // namespace

TViewFiles::TViewFiles(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel, TSamplingLab *sampling,
                       TLabState *state)
    : QObject(view)
    , View(view)
    , TextureWindow(textureWindow)
    , Panel(panel)
    , Sampling(sampling)
    , State(state)
{
    View->ContextMenu->addSeparator();
    SaveViewAction = new QAction(tr("Save view…"), View);
    SaveViewAction->setObjectName("view.save");
    SaveViewAction->setShortcuts(StandardKeys(QKeySequence::Save, {QKeySequence(Qt::CTRL | Qt::Key_S)}));
    OpenViewAction = new QAction(tr("Open view…"), View);
    OpenViewAction->setObjectName("view.open");
    OpenViewAction->setShortcuts(StandardKeys(QKeySequence::Open, {QKeySequence(Qt::CTRL | Qt::Key_O)}));
    for (QAction *action : {SaveViewAction, OpenViewAction}) {
        action->setShortcutVisibleInContextMenu(true);
        View->addAction(action);
        View->ContextMenu->addAction(action);
    }
    connect(SaveViewAction, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            const SavedView current = CurrentView(); // refused before the dialog when there is nothing to save
            const QString path =
                AskFileToSave(View, tr("Save view"), {ViewFilter()}, AddingExtension("texelvue.json", "json"));
            if (path.isEmpty())
                return;
            RefuseWritingOver(path, FilesInUse());
            WriteViewFileAt(current, path);
        });
    });
    connect(OpenViewAction, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            const QString path = QFileDialog::getOpenFileName(View, tr("Open view"), QString(),
                                                              ViewFilter() + ";;" + tr("All files (*)"), nullptr,
                                                              QFileDialog::DontUseNativeDialog);
            if (!path.isEmpty())
                OpenViewFrom(path);
        });
    });

    View->ContextMenu->addSeparator();
    AddPictureItems(
        View, true, [this] { return PictureOfBitmap(View->Image); },
        [this] { return PictureShownBy(View->ImageView); });
    AddPictureItems(
        TextureWindow, false, [this] { return PictureOfBitmap(TextureWindow->Texture); },
        [this] {
            if (TextureWindow->Texture.IsEmpty())
                return QImage();
            // A large texture at a high zoom would take gigabytes.
            const QSize size = TextureWindow->ImageView->size();
            if (qint64(size.width()) * size.height() > MaxSavedPixels)
                throw TexelError(tr("The picture at this zoom would be %1 x %2 pixels; zoom out to save it")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .toStdString());
            return PictureShownBy(TextureWindow->ImageView);
        });
}

void TViewFiles::AddPictureItems(QWidget *window, bool toMenu, const std::function<QImage()> &plain,
                                 const std::function<QImage()> &withOverlays)
{
    if (!toMenu) {
        auto *separator = new QAction(window);
        separator->setSeparator(true);
        window->addAction(separator);
    }
    auto *save = new QAction(tr("Save image…"), window);
    save->setObjectName("picture.save");
    auto *saveWith = new QAction(tr("Save image with overlays…"), window);
    saveWith->setObjectName("picture.saveWithOverlays");
    auto *copy = new QAction(tr("Copy image"), window);
    copy->setObjectName("picture.copy");
    copy->setShortcuts(StandardKeys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)}));
    for (QAction *action : {save, saveWith, copy}) {
        action->setShortcutVisibleInContextMenu(true);
        window->addAction(action);
        if (toMenu)
            View->ContextMenu->addAction(action);
    }
    connect(save, &QAction::triggered, window, [this, window, plain] {
        RunGuarded([&] { SavePictureWithDialog(plain(), window, tr("Save image"), FilesInUse()); });
    });
    connect(saveWith, &QAction::triggered, window, [this, window, withOverlays] {
        RunGuarded([&] { SavePictureWithDialog(withOverlays(), window, tr("Save image with overlays"), FilesInUse()); });
    });
    connect(copy, &QAction::triggered, window, [plain] { RunGuarded([&] { CopyPicture(plain()); }); });
}

SavedView TViewFiles::CurrentView() const
{
    return State->Capture();
}

QStringList TViewFiles::FilesInUse() const
{
    QStringList files;
    for (const QString &file : {TextureWindow->TextureFile, OpenedViewTexture})
        if (!file.isEmpty())
            files << file;
    return files;
}

void TViewFiles::SaveViewTo(const QString &path) const
{
    const SavedView view = CurrentView();
    RefuseWritingOver(path, FilesInUse());
    WriteViewFileAt(view, path);
}

void TViewFiles::OpenViewFrom(const QString &path)
{
    // Everything that can refuse the file runs before anything changes.
    const SavedView saved = ReadViewFileAt(path);
    Bitmap texture;
    if (saved.Pattern) {
        texture = MakeTestPattern(*saved.Pattern);
    } else if (!saved.Texture.isEmpty()) {
        try {
            texture = LoadTexture(saved.Texture);
        } catch (const TexelError &error) {
            throw TexelError(tr("The view's texture cannot be loaded: %1").arg(QString::fromUtf8(error.what())).toStdString());
        }
    }
    if (const QString missing = Sampling->Unoffered(saved.Sampling); !missing.isEmpty())
        throw TexelError(tr("The view asks for %1, which this Texelvue does not have").arg(missing).toStdString());
    // The figures must give a pass: tried on a copy of the view state, so
    // that a refused file leaves the picture and the view as they were.
    ViewState trial = *View;
    SetViewParameters(trial, saved.Figures);
    trial.RenderPlane(nullptr);

    OpenedViewTexture = saved.Texture;
    if (!saved.Texture.isEmpty() || saved.Pattern) {
        TextureWindow->SetTexture(std::move(texture));
        TextureWindow->TextureFile = saved.Texture;
        TextureWindow->TexturePattern = saved.Pattern;
        TextureWindow->show();
        Panel->Start_Button->setEnabled(true);
    }
    State->Apply(saved);
}
