#include "ViewFiles.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Errors.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "PictureFiles.h"
#include "TextureLoader.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>

namespace {
constexpr qint64 MaxSavedPixels = 64LL * 1024 * 1024;
const QString ViewFilter = "Texelvue view (*.texelvue.json *.json)";

QString Shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The name after `prefix` of the checked action among `actions`; empty for none.
QString CheckedName(const QList<QAction *> &actions, const QString &prefix)
{
    for (const QAction *action : actions)
        if (action->isChecked())
            return action->objectName().mid(prefix.size());
    return {};
}
} // namespace

TViewFiles::TViewFiles(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel)
    : QObject(view)
    , View(view)
    , TextureWindow(textureWindow)
    , Panel(panel)
{
    View->ContextMenu->addSeparator();
    SaveViewAction = new QAction("Save view…", View);
    SaveViewAction->setObjectName("view.save");
    SaveViewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    OpenViewAction = new QAction("Open view…", View);
    OpenViewAction->setObjectName("view.open");
    OpenViewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    for (QAction *action : {SaveViewAction, OpenViewAction}) {
        action->setShortcutVisibleInContextMenu(true);
        View->addAction(action);
        View->ContextMenu->addAction(action);
    }
    connect(SaveViewAction, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            const SavedView current = CurrentView(); // refused before the dialog when there is nothing to save
            QString path = QFileDialog::getSaveFileName(View, "Save view", QString(), ViewFilter, nullptr,
                                                        QFileDialog::DontUseNativeDialog);
            if (path.isEmpty())
                return;
            if (!path.endsWith(".json", Qt::CaseInsensitive))
                path += ".texelvue.json";
            WriteViewFileAt(current, path);
        });
    });
    connect(OpenViewAction, &QAction::triggered, this, [this] {
        RunGuarded([this] {
            const QString path = QFileDialog::getOpenFileName(View, "Open view", QString(),
                                                              ViewFilter + ";;All files (*)", nullptr,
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
                throw TexelError(QString("The picture at this zoom would be %1 x %2 pixels; zoom out to save it")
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
    auto *save = new QAction("Save image…", window);
    save->setObjectName("picture.save");
    auto *saveWith = new QAction("Save image with overlays…", window);
    saveWith->setObjectName("picture.saveWithOverlays");
    auto *copy = new QAction("Copy image", window);
    copy->setObjectName("picture.copy");
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    for (QAction *action : {save, saveWith, copy}) {
        action->setShortcutVisibleInContextMenu(true);
        window->addAction(action);
        if (toMenu)
            View->ContextMenu->addAction(action);
    }
    connect(save, &QAction::triggered, window, [window, plain] {
        RunGuarded([&] { SavePictureWithDialog(plain(), window); });
    });
    connect(saveWith, &QAction::triggered, window, [window, withOverlays] {
        RunGuarded([&] { SavePictureWithDialog(withOverlays(), window, "Save image with overlays"); });
    });
    connect(copy, &QAction::triggered, window, [plain] { RunGuarded([&] { CopyPicture(plain()); }); });
}

QList<QAction *> TViewFiles::OptionActions(const QString &prefix) const
{
    QList<QAction *> found;
    QSet<QAction *> seen;
    const auto take = [&](QAction *action) {
        if (action && action->objectName().startsWith(prefix) && !seen.contains(action)) {
            seen.insert(action);
            found << action;
        }
    };
    for (QWidget *window : {static_cast<QWidget *>(View), static_cast<QWidget *>(TextureWindow)}) {
        for (QAction *action : window->findChildren<QAction *>())
            take(action);
        for (QAction *action : window->actions())
            take(action);
        for (const QMenu *menu : window->findChildren<QMenu *>())
            for (QAction *action : menu->actions())
                take(action);
    }
    std::sort(found.begin(), found.end(),
              [](const QAction *a, const QAction *b) { return a->objectName() < b->objectName(); });
    return found;
}

SavedView TViewFiles::CurrentView() const
{
    if (!View->PassComplete)
        throw TexelError("There is no view to save yet: load a texture and press Start");
    SavedView view;
    view.AlfaView = View->ShownFigures.AlfaView;
    view.BetaView = View->ShownFigures.BetaView;
    view.CenterDist = View->ShownFigures.CenterDist;
    view.X1 = View->ShownFigures.X1;
    view.X2 = View->ShownFigures.X2;
    view.Y1 = View->ShownFigures.Y1;
    view.Y2 = View->ShownFigures.Y2;
    if (!TextureWindow->Texture.IsEmpty() && !TextureWindow->TextureFile.isEmpty())
        view.Texture = QFileInfo(TextureWindow->TextureFile).absoluteFilePath();
    // Options whose actions this Texelvue lacks keep their defaults.
    if (const QString name = CheckedName(OptionActions("sampling."), "sampling."); !name.isEmpty())
        view.Sampling = name;
    if (const QString name = CheckedName(OptionActions("anisotropic.probes."), "anisotropic.probes.");
        !name.isEmpty())
        view.Probes = name.toInt();
    if (const QString name = CheckedName(OptionActions("supersampled.samples."), "supersampled.samples.");
        !name.isEmpty())
        view.Samples = name.toInt();
    if (const QString name = CheckedName(OptionActions("compare."), "compare."); !name.isEmpty())
        view.Compare = name;
    for (const QAction *action : OptionActions("overlay."))
        if (action->isChecked())
            view.Overlays << action->objectName();
    return view;
}

void TViewFiles::SaveViewTo(const QString &path) const
{
    WriteViewFileAt(CurrentView(), path);
}

void TViewFiles::OpenViewFrom(const QString &path)
{
    // Everything that can refuse the file runs before anything changes.
    const SavedView saved = ReadViewFileAt(path);
    Bitmap texture;
    if (!saved.Texture.isEmpty()) {
        try {
            texture = LoadTexture(saved.Texture);
        } catch (const TexelError &error) {
            throw TexelError("The view's texture cannot be loaded: " + std::string(error.what()));
        }
    }
    // The action named `prefix` + `value`; none is needed for the default value.
    const SavedView defaults;
    const auto option = [this](const QString &prefix, const QString &value, const QString &defaultValue,
                               const char *what) -> QAction * {
        for (QAction *action : OptionActions(prefix))
            if (action->objectName() == prefix + value)
                return action;
        if (value != defaultValue)
            throw TexelError("The view asks for " + std::string(what) + " '" + value.toStdString() +
                             "', which this Texelvue does not have");
        return nullptr;
    };
    QAction *sampling = option("sampling.", saved.Sampling, defaults.Sampling, "the sampling mode");
    QAction *probes = option("anisotropic.probes.", QString::number(saved.Probes), QString::number(defaults.Probes),
                             "the anisotropic probes");
    QAction *samples = option("supersampled.samples.", QString::number(saved.Samples),
                              QString::number(defaults.Samples), "the supersamples");
    QAction *compare = option("compare.", saved.Compare, defaults.Compare, "the comparison mode");

    if (!saved.Texture.isEmpty()) {
        TextureWindow->SetTexture(std::move(texture));
        TextureWindow->TextureFile = saved.Texture;
        TextureWindow->show();
        Panel->Start_Button->setEnabled(true);
    }
    {
        // A mode or overlay that renders when switched would show the old
        // figures for a moment: those renders are not views of their own.
        const QSignalBlocker quiet(View);
        for (QAction *choice : {probes, samples, compare, sampling})
            if (choice && !choice->isChecked())
                choice->trigger();
        // Overlays that this Texelvue does not have are left out.
        for (QAction *overlay : OptionActions("overlay."))
            if (overlay->isCheckable() && overlay->isChecked() != saved.Overlays.contains(overlay->objectName()))
                overlay->trigger();
    }

    View->AlfaView = saved.AlfaView;
    View->BetaView = saved.BetaView;
    View->CenterDist = saved.CenterDist;
    View->X1 = saved.X1;
    View->X2 = saved.X2;
    View->Y1 = saved.Y1;
    View->Y2 = saved.Y2;
    // Texts that Start reads back as the same figures.
    Panel->EditAlfaView->setText(Shortest(saved.AlfaView));
    Panel->EditBetaView->setText(Shortest(saved.BetaView));
    Panel->EditD->setText(Shortest(saved.CenterDist));
    Panel->EditX1->setText(Shortest(saved.X1));
    Panel->EditX2->setText(Shortest(saved.X2));
    Panel->EditY1->setText(Shortest(saved.Y1));
    Panel->EditY2->setText(Shortest(saved.Y2));
    View->RenderPlane();
}
