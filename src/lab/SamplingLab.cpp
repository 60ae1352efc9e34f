#include "SamplingLab.h"

#include "ErrorBox.h"
#include "Graph3d.h"
#include "ImageView.h"
#include "LabText.h"
#include "RenderWorker.h"
#include "TeachingAids.h"
#include "UnitOfTexture.h"

#include <QAction>
#include <QActionGroup>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <QPolygonF>
#include <QScopedValueRollback>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
QString ModeTitle(SamplingMode mode)
{
    const std::string_view title = ModeRow(mode).Title;
    return QString::fromUtf8(title.data(), qsizetype(title.size()));
}

// A bias in levels as the menu and the labels show it: "+0.25", "0", "−1.5".
QString BiasText(double levels)
{
    const QString figure = QString::number(std::abs(levels));
    return levels > 0 ? "+" + figure : levels < 0 ? "−" + figure : figure;
}

QString Name(SamplingMode mode)
{
    return QString::fromLatin1(SamplingModeName(mode).data(), qsizetype(SamplingModeName(mode).size()));
}

// The short description of a mode with its parameter, for labels.
QString Label(const SamplingOptions &options)
{
    QString text = ModeTitle(options.Mode);
    if (ModeRow(options.Mode).TakesProbes)
        text += QString(" %1").arg(options.Aniso);
    if (ModeRow(options.Mode).TakesSamples)
        text += QString(" %1\u00d7%1").arg(options.Samples);
    if (options.Mode == SamplingMode::Ewa)
        text = QString("EWA, cap %1").arg(options.MaxAniso);
    if (UsesLodBias(options.Mode) && options.LodBias != 0)
        text += QString(", LOD bias %1").arg(BiasText(options.LodBias));
    if (options.LinearLight && UsesLinearLight(options.Mode))
        text += ", linear light";
    if (options.Repeat)
        text += ", repeat";
    return text;
}

constexpr int DividerGrip = 4; // pixels either side of the divider that take hold of it
} // namespace

TSamplingLab::TSamplingLab(TDraw3D *view, TFormOfTexture *textureWindow, TTeachingAids *inspector)
    : QObject(textureWindow)
    , View(view)
    , TextureWindow(textureWindow)
    , Inspector(inspector)
{
    QMenu *sampling = View->ContextMenu->addMenu("Sampling");
    QList<MenuItem> modes;
    for (SamplingMode mode : AllSamplingModes)
        modes.append({Name(mode), ModeTitle(mode), QVariant::fromValue(mode)});
    const SamplingChoices defaults;
    Modes = AddGroup(sampling, "sampling.", modes, QVariant::fromValue(defaults.Mode));
    // Keys 1 to 8 pick the modes while the view window is active.
    int key = 1;
    for (QAction *action : Modes->actions()) {
        action->setShortcut(QKeySequence(QString::number(key++)));
        action->setShortcutContext(Qt::WindowShortcut);
        View->addAction(action);
    }
    sampling->addSeparator();
    QList<MenuItem> probes;
    for (int count : {2, 4, 8, 16})
        probes.append({QString::number(count), QString::number(count), count});
    Probes = AddGroup(sampling->addMenu("Anisotropic probes"), "anisotropic.probes.", probes, defaults.Probes);
    QList<MenuItem> samples;
    for (int k : {1, 2, 3, 4, 8, 16})
        samples.append({QString::number(k), QString("%1\u00d7%1").arg(k), k});
    samples.last().Text += " (ground truth)";
    Samples = AddGroup(sampling->addMenu("Supersamples a pixel"), "supersampled.samples.", samples, defaults.Samples);
    QList<MenuItem> caps;
    for (int cap : {1, 2, 4, 8, 16})
        caps.append({QString::number(cap), QString::number(cap), cap});
    MaxAnisoCaps = AddGroup(sampling->addMenu("EWA anisotropy cap"), "ewa.maxaniso.", caps, defaults.MaxAniso);
    QMenu *biasMenu = sampling->addMenu("LOD bias (mipmap, anisotropic, EWA)");
    // Step the bias a quarter level with [ and ] while the view window is active.
    const auto addStep = [this, biasMenu](const QString &text, const QString &name, Qt::Key key, int quarters) {
        QAction *action = biasMenu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        View->addAction(action);
        Actions[name] = action;
        connect(action, &QAction::triggered, this, [this, quarters] { StepLodBias(quarters); });
    };
    addStep("Sharper: bias \u2212 \u00bc", "lodbias.down", Qt::Key_BracketLeft, -1);
    addStep("Blurrier: bias + \u00bc", "lodbias.up", Qt::Key_BracketRight, 1);
    biasMenu->addSeparator();
    QList<MenuItem> biases;
    const int quarterSteps = static_cast<int>(MaxLodBias / LodBiasStep);
    for (int quarters = -quarterSteps; quarters <= quarterSteps; ++quarters) {
        const double levels = quarters * LodBiasStep;
        biases.append({QString::number(levels), BiasText(levels), levels});
    }
    LodBiases = AddGroup(biasMenu, "lodbias.", biases, defaults.LodBias);
    LinearLightAction = sampling->addAction("Linear light");
    LinearLightAction->setObjectName("linearlight");
    LinearLightAction->setCheckable(true);
    LinearLightAction->setChecked(defaults.LinearLight);
    Actions["linearlight"] = LinearLightAction;
    connect(LinearLightAction, &QAction::toggled, this, &TSamplingLab::ReadMenu);
    sampling->addSeparator();
    RepeatAction = sampling->addAction("Repeat the texture over the plane");
    RepeatAction->setObjectName("sampling.repeat");
    RepeatAction->setCheckable(true);
    RepeatAction->setChecked(defaults.Repeat);
    Actions[RepeatAction->objectName()] = RepeatAction;
    connect(RepeatAction, &QAction::toggled, this, &TSamplingLab::ReadMenu);

    QList<MenuItem> others = {{"none", "None", QVariant()}}; // no split
    others.append(modes);
    CompareModes = AddGroup(View->ContextMenu->addMenu("Compare with\u2026"), "compare.", others, QVariant());

    Pictures = new QActionGroup(this);
    Pictures->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto addPicture = [this](const QString &text, const QString &name) {
        auto *action = View->ContextMenu->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        Pictures->addAction(action);
        Actions[name] = action;
        // Switching from one picture to the other unchecks the first after
        // checking the second: render once, for the one checked.
        connect(action, &QAction::toggled, this, [this](bool on) {
            const QList<QAction *> shown = Pictures->actions();
            if (on || std::none_of(shown.begin(), shown.end(), [](QAction *a) { return a->isChecked(); }))
                ReadMenu();
        });
        return action;
    };
    MipLevelsAction = addPicture("Mip levels", "overlay.miplevels");
    ErrorAction = addPicture("Error against ground truth", "overlay.error");

    View->ImageView->AddOverlay([this](QPainter &painter) { Paint(painter); });
    View->ImageView->installEventFilter(this);

    if (inspector) {
        inspector->AddInspectorLines([this](int column, int row) { return InspectorLines(column, row); });
        connect(inspector, &TTeachingAids::inspectionEnded, this, &TSamplingLab::EndInspection);
    }
    TextureWindow->AddOverlay([this](QPainter &painter) { PaintInspected(painter); });
    connect(View->ImageView, &TImageView::pointerLeft, this, &TSamplingLab::EndInspection);
    connect(View->ImageView, &TImageView::mousePressed, this, &TSamplingLab::EndInspection);
    connect(View, &TDraw3D::rendered, this, &TSamplingLab::EndInspection);

    Worker = new TRenderWorker(this);
    connect(Worker, &TRenderWorker::passFinished, this, &TSamplingLab::PassFinished);
    // A pass the view window ran itself supersedes the worker's.
    connect(View, &TDraw3D::rendered, this, [this] {
        if (ShowingPass)
            return;
        Worker->Cancel();
        Busy = false;
        ProgressTimer->stop();
        DrawnByLab = false;
    });
    ProgressTimer = new QTimer(this);
    ProgressTimer->setInterval(100);
    connect(ProgressTimer, &QTimer::timeout, View->ImageView, qOverload<>(&QWidget::update));
    View->ImageView->AddOverlay([this](QPainter &painter) { PaintProgress(painter); });
}

QActionGroup *TSamplingLab::AddGroup(QMenu *menu, const QString &prefix, const QList<MenuItem> &items,
                                     const QVariant &checked)
{
    auto *group = new QActionGroup(this);
    for (const MenuItem &item : items) {
        QAction *action = menu->addAction(item.Text);
        action->setObjectName(prefix + item.Name);
        action->setData(item.Value);
        action->setCheckable(true);
        action->setChecked(item.Value == checked);
        group->addAction(action);
        Actions[prefix + item.Name] = action;
        // Only the newly checked action reports: one render a choice.
        connect(action, &QAction::toggled, this, [this](bool on) {
            if (on)
                ReadMenu();
        });
    }
    return group;
}

QAction *TSamplingLab::Action(const QString &objectName) const
{
    const auto found = Actions.find(objectName);
    return found == Actions.end() ? nullptr : found->second;
}

namespace {
// The value of the group's checked action; none when no action is checked.
QVariant CheckedValue(const QActionGroup *group)
{
    return group->checkedAction() ? group->checkedAction()->data() : QVariant();
}

// The group's action of value `value`; null when the group has none.
QAction *ActionOf(const QActionGroup *group, const QVariant &value)
{
    for (QAction *action : group->actions())
        if (action->data() == value)
            return action;
    return nullptr;
}

QVariant CompareValue(const std::optional<SamplingMode> &mode)
{
    return mode ? QVariant::fromValue(*mode) : QVariant();
}
} // namespace

SamplingChoices TSamplingLab::Choices() const
{
    SamplingChoices choices;
    choices.Mode = CheckedValue(Modes).value<SamplingMode>();
    choices.Probes = CheckedValue(Probes).toInt();
    choices.Samples = CheckedValue(Samples).toInt();
    choices.LodBias = CheckedValue(LodBiases).toDouble();
    choices.MaxAniso = CheckedValue(MaxAnisoCaps).toInt();
    choices.LinearLight = LinearLightAction->isChecked();
    if (const QVariant right = CheckedValue(CompareModes); right.isValid())
        choices.Compare = right.value<SamplingMode>();
    choices.MipLevels = MipLevelsAction->isChecked();
    choices.Error = ErrorAction->isChecked();
    choices.Repeat = RepeatAction->isChecked();
    return choices;
}

QString TSamplingLab::Unoffered(const SamplingChoices &choices) const
{
    if (!ActionOf(Modes, QVariant::fromValue(choices.Mode)))
        return QString("the sampling mode '%1'").arg(Name(choices.Mode));
    if (!ActionOf(Probes, choices.Probes))
        return QString("the anisotropic probes '%1'").arg(choices.Probes);
    if (!ActionOf(Samples, choices.Samples))
        return QString("the supersamples '%1'").arg(choices.Samples);
    if (!ActionOf(LodBiases, choices.LodBias))
        return QString("the LOD bias '%1'").arg(choices.LodBias);
    if (!ActionOf(MaxAnisoCaps, choices.MaxAniso))
        return QString("the anisotropy cap '%1'").arg(choices.MaxAniso);
    if (!ActionOf(CompareModes, CompareValue(choices.Compare)))
        return QString("the comparison mode '%1'").arg(Name(*choices.Compare));
    return {};
}

void TSamplingLab::SetChoices(const SamplingChoices &choices)
{
    assert(Unoffered(choices).isEmpty());
    if (choices == Choices())
        return;
    {
        // One render for all the changes, once they are made.
        const QScopedValueRollback quiet(Choosing, true);
        ActionOf(Modes, QVariant::fromValue(choices.Mode))->setChecked(true);
        ActionOf(Probes, choices.Probes)->setChecked(true);
        ActionOf(Samples, choices.Samples)->setChecked(true);
        ActionOf(LodBiases, choices.LodBias)->setChecked(true);
        ActionOf(MaxAnisoCaps, choices.MaxAniso)->setChecked(true);
        LinearLightAction->setChecked(choices.LinearLight);
        ActionOf(CompareModes, CompareValue(choices.Compare))->setChecked(true);
        // Of the two pictures, one at most: the mip levels win, as when checked after the error.
        ErrorAction->setChecked(choices.Error);
        MipLevelsAction->setChecked(choices.MipLevels);
        RepeatAction->setChecked(choices.Repeat);
    }
    ReadMenu();
}

void TSamplingLab::ReadMenu()
{
    if (Choosing)
        return;
    const SamplingChoices choices = Choices();
    const SamplingOptions sampling = OptionsOf(choices);
    Shown.Sampling = sampling;
    if (choices.Compare) {
        if (!Shown.Right)
            Shown.Divider = View->Image.Width() / 2;
        Shown.Right = sampling;
        Shown.Right->Mode = *choices.Compare;
    } else {
        Shown.Right.reset();
    }
    Shown.MipLevels = choices.MipLevels;
    Shown.Error = choices.Error;

    const bool plain = sampling.Mode == SamplingMode::Nearest && !sampling.Repeat && !Shown.Right && !Shown.MipLevels &&
                       !Shown.Error;
    if (plain) {
        View->PassInstead = {};
        View->PassElsewhere = {};
        Worker->Cancel();
        Busy = false;
        ProgressTimer->stop();
    } else {
        // Here only for a view whose geometry fails: it throws with the image white.
        View->PassInstead = [this](const Bitmap *texture) {
            LastFacts = {};
            LastFacts = RenderLabPicture(*View, texture, Shown, Pyramid);
        };
        View->PassElsewhere = [this](const ViewState &view, const Bitmap *texture, unsigned long long pass) {
            AskWorker(view, texture, pass);
        };
    }
    Rerender();
}

void TSamplingLab::StepLodBias(int quarters)
{
    const double levels = CheckedValue(LodBiases).toDouble() + quarters * LodBiasStep;
    if (QAction *next = ActionOf(LodBiases, levels))
        next->setChecked(true);
}

void TSamplingLab::Rerender()
{
    // Before the first pass there is no view to redraw; Start draws it.
    if (View->PassComplete)
        RunGuarded([this] { View->RenderPlane(); });
    else
        View->ImageView->update();
}

void TSamplingLab::AskWorker(const ViewState &view, const Bitmap *texture, unsigned long long pass)
{
    if (texture == nullptr || texture->IsEmpty())
        TextureCopy.reset();
    else if (!TextureCopy || !(*TextureCopy == *texture))
        TextureCopy = std::make_shared<const Bitmap>(*texture);
    Asked = Shown;
    if (!Busy) {
        Busy = true;
        BusyClock.start();
        ProgressTimer->start();
    }
    Worker->Render({view, TextureCopy, Shown, pass});
}

void TSamplingLab::PassFinished(const std::shared_ptr<LabPassResult> &result)
{
    if (result->Number != View->PassesAsked)
        return; // a newer view is on its way
    Busy = false;
    ProgressTimer->stop();
    if (!result->Failure.isEmpty()) {
        View->ImageView->update();
        ShowErrorBox(result->Failure);
        return;
    }
    LastFacts = result->Facts;
    Drawn = Asked;
    DrawnByLab = true;
    if (Drawn.MipLevels && TextureCopy)
        Pyramid.Build(*TextureCopy, Drawn.Sampling.LinearLight); // the legend's level sizes
    ShowingPass = true;
    View->ShowPass(std::move(result->View), result->Number);
    ShowingPass = false;
}

QString TSamplingLab::ProgressText() const
{
    if (!Busy || BusyClock.elapsed() < ProgressDelay)
        return {};
    const TRenderWorker::Progress now = Worker->Now();
    if (now.Number == 0)
        return {};
    QString part = Label(Asked.Sampling);
    if (Asked.Error && now.Stage == now.Stages - 1)
        part = QString("Ground truth %1\u00d7%1%2")
                   .arg(GroundTruthSamples)
                   .arg(Asked.Sampling.LinearLight ? ", linear light" : "");
    else if (Asked.Right && now.Stage == 1)
        part = Label(*Asked.Right);
    return QString("%1: %2 %").arg(part).arg(static_cast<int>(100 * now.StageFraction));
}

bool TSamplingLab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != View->ImageView || !Shown.Right)
        return QObject::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const int x = static_cast<int>(mouse->position().x());
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
        std::abs(x - Shown.Divider) <= DividerGrip) {
        DraggingDivider = true;
        return true;
    }
    if (!DraggingDivider) {
        // Show that the divider can be taken.
        View->ImageView->setCursor(std::abs(x - Shown.Divider) <= DividerGrip ? Qt::SplitHCursor : Qt::ArrowCursor);
        return false;
    }
    Shown.Divider = std::clamp(x, 0, View->Image.Width());
    if (type == QEvent::MouseButtonRelease)
        DraggingDivider = false;
    Rerender();
    return true;
}

void TSamplingLab::Paint(QPainter &painter) const
{
    if (!View->PassComplete || !DrawnByLab)
        return;
    painter.save();
    painter.setFont(LabelFont(painter.font()));
    if (Drawn.Error)
        PaintHeatScale(painter);
    else if (Drawn.MipLevels)
        PaintMipLegend(painter);
    if (Drawn.Right)
        PaintDivider(painter);
    else if (!Drawn.Error) // the heat map's caption names the mode already
        PaintModeLabel(painter);
    painter.restore();
}

namespace {
// A caption on a translucent white ground, so that it reads on any picture;
// the box it takes, its ground included.
QRect Caption(QPainter &painter, QPoint topLeft, const QString &text)
{
    const QRect box = painter.fontMetrics().boundingRect(QRect(topLeft, QSize(580, 300)), Qt::AlignLeft, text);
    painter.fillRect(box.adjusted(-4, -2, 4, 2), QColor(255, 255, 255, 220));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft, text);
    return box.adjusted(-4, -2, 4, 2);
}

// The height of one line of the labels' font, spacing included.
int LineHeight(const QPainter &painter)
{
    return painter.fontMetrics().height();
}
} // namespace

void TSamplingLab::PaintHeatScale(QPainter &painter) const
{
    painter.save();
    QString means = QString("Mean error: %1 of 255 (largest %2) over the %3 pixels\n"
                            "that the %4 covers in either picture")
                        .arg(FixedFigure(LastFacts.MeanError, 2))
                        .arg(LastFacts.LargestError)
                        .arg(QLocale::c().toString(LastFacts.CoveredPixels))
                        .arg(Drawn.Sampling.Repeat ? "tiled plane" : "square");
    if (Drawn.Right)
        means += QString("\nMean error left: %1, right: %2")
                     .arg(FixedFigure(LastFacts.MeanErrorLeft, 2), FixedFigure(LastFacts.MeanErrorRight, 2));
    Caption(painter, {8, 6},
            QString("Error of %1 against the ground truth: the texture as little squares\n"
                    "of constant colour averaged over each pixel (supersampled %2\u00d7%2%3)\n%4\n"
                    "Error: a pixel's largest channel difference")
                .arg(Drawn.Right ? Label(Drawn.Sampling) + " | " + Label(*Drawn.Right) : Label(Drawn.Sampling))
                .arg(GroundTruthSamples)
                .arg(Drawn.Sampling.LinearLight ? ", in linear light" : "")
                .arg(means));
    // The scale bar: one column of the bar for each error from 0 to the top.
    const int line = LineHeight(painter);
    const int pictureHeight = int(View->ImageView->OverlayArea().height());
    const int left = 16, height = 14, step = 4, top = pictureHeight - 14 - height - line;
    // A row above the bar: the grey of the pixels that no picture covers.
    painter.fillRect(QRect(left - 6, top - 6 - line, step * (HeatScaleTop + 1) + 40, height + 2 * line + 14),
                     QColor(255, 255, 255, 220));
    const int offTop = top - line - 2;
    painter.fillRect(QRect(left, offTop + (line - 12) / 2, 14, 12),
                     QColor(HeatOutsideColour.Red, HeatOutsideColour.Green, HeatOutsideColour.Blue));
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(QRect(left, offTop + (line - 12) / 2, 13, 11));
    painter.setPen(Qt::black);
    painter.drawText(QRect(left + 20, offTop, 240, line), Qt::AlignLeft | Qt::AlignVCenter,
                     "no picture covers the square here");
    for (int error = 0; error <= HeatScaleTop; ++error) {
        const Rgb colour = HeatColour(error);
        painter.fillRect(QRect(left + step * error, top, step, height), QColor(colour.Red, colour.Green, colour.Blue));
    }
    painter.setPen(Qt::black);
    for (int error : {0, 16, 32, 48, HeatScaleTop}) {
        const int x = left + step * error;
        painter.drawLine(x, top + height, x, top + height + 3);
        painter.drawText(QRect(x - 20, top + height + 3, 40, line), Qt::AlignHCenter,
                         error == HeatScaleTop ? QString("\u2265%1").arg(error) : QString::number(error));
    }
    painter.restore();
}

void TSamplingLab::PaintMipLegend(QPainter &painter) const
{
    painter.save();
    const bool aniso = Drawn.Sampling.Mode == SamplingMode::Anisotropic;
    const int levels = std::max(1, Pyramid.Levels());
    QString title = aniso ? QString("Mip levels (anisotropic %1)").arg(Drawn.Sampling.Aniso)
                          : QString("Mip levels (trilinear)");
    if (Drawn.Sampling.Mode == SamplingMode::Ewa)
        title = QString("Mip levels (EWA, cap %1)").arg(Drawn.Sampling.MaxAniso);
    if (UsesLodBias(Drawn.Sampling.Mode) && Drawn.Sampling.LodBias != 0)
        title += QString(", LOD bias %1").arg(BiasText(Drawn.Sampling.LodBias));
    if (Drawn.Sampling.LinearLight && UsesLinearLight(Drawn.Sampling.Mode))
        title += ", linear light";
    if (Drawn.Sampling.Repeat)
        title += ", repeat";
    const QRect caption =
        Caption(painter, {8, 6}, title + "\nTint: the finer of the two levels read,\nshaded from dark to light texels");
    const int rowHeight = std::max(16, LineHeight(painter)), top = caption.bottom() + 8, strip = 24;
    const int textWidth = painter.fontMetrics().horizontalAdvance("Level 12: 4096×4096");
    painter.fillRect(QRect(4, top - 4, 44 + textWidth, rowHeight * std::min(levels, MipLevelColours) + 8),
                     QColor(255, 255, 255, 220));
    painter.setPen(Qt::black);
    for (int level = 0; level < std::min(levels, MipLevelColours); ++level) {
        const Rgb colour = MipLevelColour(level);
        const int y = top + rowHeight * level;
        // The level's colour as the tint shades it, from black texels to white ones.
        for (int x = 0; x < strip; ++x) {
            const int luma = (255 * x + (strip - 1) / 2) / (strip - 1);
            const Rgb shaded = ShadedLevelColour(colour, luma, luma, luma);
            painter.fillRect(QRect(10 + x, y + (rowHeight - 12) / 2, 1, 12), QColor(shaded.Red, shaded.Green, shaded.Blue));
        }
        const Bitmap &size = Pyramid.Levels() > level ? Pyramid.At(level) : TextureWindow->Texture;
        const QString text = level == MipLevelColours - 1 && levels > MipLevelColours
                                 ? QString("Level %1+").arg(level)
                                 : QString("Level %1: %2\u00d7%3").arg(level).arg(size.Width()).arg(size.Height());
        painter.drawText(QRect(40, y, textWidth + 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    painter.restore();
}

void TSamplingLab::PaintDivider(QPainter &painter) const
{
    painter.save();
    // In the overlays' units, which are picture pixels but in presentation mode.
    const int x = qRound(Drawn.Divider / View->ImageView->OverlayScale());
    const int height = int(View->ImageView->OverlayArea().height());
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(x, 0, x, height);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(x, 0, x, height);
    // Above the heat scale's box when that is shown, so that its figures stay readable.
    const int line = LineHeight(painter);
    const int y = Drawn.Error ? height - 14 - 14 - 2 * line - 8 - line - 4 : height - line - 6;
    const QString left = Label(Drawn.Sampling) + " \u25c0";
    const QString right = "\u25b6 " + Label(*Drawn.Right);
    const int leftWidth = painter.fontMetrics().horizontalAdvance(left);
    Caption(painter, {x - leftWidth - 10, y}, left);
    Caption(painter, {x + 10, y}, right);
    painter.restore();
}

// The mode of a picture that shows one mode alone, where the split view puts its labels.
void TSamplingLab::PaintModeLabel(QPainter &painter) const
{
    painter.save();
    Caption(painter, {10, int(View->ImageView->OverlayArea().height()) - LineHeight(painter) - 6}, Label(Drawn.Sampling));
    painter.restore();
}

QString TSamplingLab::InspectorLines(int column, int row)
{
    const Bitmap &texture = TextureWindow->Texture;
    ClearInspected();
    // The program's own pass keeps the inspector as it is.
    if (texture.IsEmpty() || !DrawnByLab)
        return {};
    const SamplingOptions &options =
        Drawn.Right && column >= Drawn.Divider ? *Drawn.Right : Drawn.Sampling;
    QStringList lines;
    lines << QString("Sampling: %1").arg(Label(options));
    const int Wt = texture.Width(), Ht = texture.Height();
    TexelFootprint f = FootprintAt(*View, Wt, Ht, column, row);
    // On the tiled plane the shapes are shown on the texture: moved by whole
    // periods with the tile the pixel's point lies on.
    double shiftU = 0, shiftV = 0;
    if (options.Repeat && f.InFront && std::isfinite(f.U) && std::isfinite(f.V)) {
        shiftU = std::floor(f.U / Wt) * Wt;
        shiftV = std::floor(f.V / Ht) * Ht;
        f.U -= shiftU;
        f.V -= shiftV;
        lines << QString("Tile: (%1, %2) of the repeated texture, the square being (0, 0)")
                     .arg(QString::number(shiftU / Wt, 'f', 0), QString::number(shiftV / Ht, 'f', 0));
    }
    if (!f.InFront) {
        lines << "Footprint: none, behind the eye";
    } else {
        const auto pair = [](double a, double b) {
            return QString("(%1, %2)").arg(FixedFigure(a, 3), FixedFigure(b, 3));
        };
        lines << QString("Footprint: a column %1, a row %2 texels").arg(pair(f.DuDc, f.DvDc), pair(f.DuDr, f.DvDr));
        Pyramid.Build(texture, Drawn.Sampling.LinearLight); // the level sizes; built in the picture's light
        const double lambda = LevelOfDetail(f, options);
        const MipLevels read = LevelsRead(lambda, Pyramid.TopLevel());
        QString levels;
        if (read.Coarse != read.Fine)
            levels = QString("levels %1 and %2, %3% of level %2")
                         .arg(read.Fine)
                         .arg(read.Coarse)
                         .arg(100 * read.Weight, 0, 'f', 0);
        else if (lambda > 0)
            levels = QString("level %1, the top").arg(read.Fine);
        else
            levels = "level 0";
        InspectedLevels = ModeRow(options.Mode).ReadsPyramid ? levels : QString("level 0");
        const QString bias = UsesLodBias(options.Mode) && options.LodBias != 0
                                 ? QString(", LOD bias %1 included").arg(BiasText(options.LodBias))
                                 : QString();
        if (options.Mode == SamplingMode::Anisotropic) {
            const ProbeAxis axis = ProbeAxisOf(f);
            lines << QString("Level of detail: \u03bb = %1 (%2 probes along the longer vector%3)")
                         .arg(FixedFigure(lambda, 3))
                         .arg(options.Aniso)
                         .arg(bias);
            lines << QString("Anisotropy: \u03b7 = longer / shorter vector = %1; probes: %2")
                         .arg(FixedFigure(axis.Longer / axis.Shorter, 3))
                         .arg(options.Aniso);
        } else if (options.Mode == SamplingMode::Ewa) {
            const EwaEllipse e = EwaEllipseOf(f, options.MaxAniso);
            if (e.Finite)
                InspectedEllipse = e;
            else
                InspectedLevels = QString("level %1, the top").arg(Pyramid.TopLevel());
            lines << QString("Level of detail: \u03bb = %1 (%2%3)").arg(FixedFigure(lambda, 3)).arg(levels, bias);
            if (e.Finite) {
                QString capped = e.CappedMinor != e.Minor
                                     ? QString(", capped at %1: minor axis %2").arg(options.MaxAniso).arg(FixedFigure(e.CappedMinor, 3))
                                     : QString(", within the cap %1").arg(options.MaxAniso);
                lines << QString("Ellipse: semi-axes %1 and %2 texels, major axis at %3\u00b0")
                             .arg(FixedFigure(e.Major, 3), FixedFigure(e.Minor, 3),
                                  FixedFigure(EwaMajorAngle(e) * 180 / 3.14159265358979323846, 1));
                lines << QString("Anisotropy: \u03b7 = major / minor = %1%2")
                             .arg(FixedFigure(e.Major / e.Minor, 3), capped);
            } else {
                lines << "Ellipse: not finite (at the horizon): the top level";
            }
        } else {
            lines << QString("Level of detail: \u03bb = %1 (%2%3%4)")
                         .arg(FixedFigure(lambda, 3))
                         .arg(levels, options.Mode == SamplingMode::Mipmap ? "" : "; read by mipmap only", bias);
        }
        InspectedCentre = {f.U, f.V};
        InspectedParallelogram = FootprintParallelogram(f);
    }
    // A pixel astride the horizon has a preimage though its sample point is above it.
    InspectedFootprint = PixelPreimage(*View, Wt, Ht, column, row, PreimageReach);
    for (TexturePoint &point : InspectedFootprint) {
        point.Column -= shiftU;
        point.Row -= shiftV;
    }
    InspectedSamples = SamplesOf(*View, texture, Pyramid, options, column, row);
    lines << QString("Samples: %1 (drawn in the texture window)").arg(InspectedSamples.size());
    TextureWindow->RefreshOverlays();
    return lines.join('\n');
}

void TSamplingLab::ClearInspected()
{
    InspectedFootprint.clear();
    InspectedParallelogram.clear();
    InspectedEllipse.reset();
    InspectedLevels.clear();
    InspectedSamples.clear();
}

void TSamplingLab::EndInspection()
{
    if (InspectedFootprint.empty() && InspectedSamples.empty() && InspectedParallelogram.empty())
        return;
    ClearInspected();
    TextureWindow->RefreshOverlays();
}

namespace {
// The shapes' pens, cosmetic (a width in screen pixels at any zoom): each a
// wide halo under a narrow line, so that it shows on any texel.
const QColor PreimageColour(0, 230, 255);
const QColor ParallelogramColour(255, 140, 0);
const QColor EllipseColour(255, 235, 0);
const QColor EllipseHalo(90, 0, 140);

QPen ShapePen(const QColor &colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCosmetic(true);
    return pen;
}

// Draws with the halo, then the line.
template <class Draw> void Haloed(QPainter &painter, const QPen &halo, const QPen &line, Draw draw)
{
    painter.setPen(halo);
    draw();
    painter.setPen(line);
    draw();
}
} // namespace

bool TSamplingLab::ShapesShown() const
{
    return Inspector && Inspector->ShowFootprintAction->isChecked() &&
           (!InspectedFootprint.empty() || !InspectedParallelogram.empty());
}

void TSamplingLab::PaintShapes(QPainter &painter) const
{
    const Bitmap &texture = TextureWindow->Texture;
    const auto polygon = [&](const std::vector<TexturePoint> &points) {
        QPolygonF outline;
        for (const TexturePoint &point : ClipToBox(points, {-4, -4}, {texture.Width() + 4.0, texture.Height() + 4.0}))
            outline << QPointF(point.Column, point.Row);
        return outline;
    };
    painter.setBrush(Qt::NoBrush);
    if (!InspectedFootprint.empty()) {
        const QPolygonF outline = polygon(InspectedFootprint);
        // Filled, as the parallelogram's outline nearly covers its own.
        QColor fill = PreimageColour;
        fill.setAlpha(90);
        painter.setBrush(fill);
        painter.setPen(ShapePen(PreimageColour, 2));
        painter.drawPolygon(outline);
        painter.setBrush(Qt::NoBrush);
    }
    if (!InspectedParallelogram.empty()) {
        const QPolygonF outline = polygon(InspectedParallelogram);
        Haloed(painter, ShapePen(Qt::black, 3), ShapePen(ParallelogramColour, 1.5, Qt::DashLine),
               [&] { painter.drawPolygon(outline); });
    }
    if (InspectedEllipse) {
        // The ellipse x^T M^-1 x = 1 of the capped matrix: semi-axes Major and
        // CappedMinor, the major one at EwaMajorAngle from the u axis.
        const EwaEllipse &e = *InspectedEllipse;
        painter.save();
        painter.translate(InspectedCentre.Column, InspectedCentre.Row);
        painter.rotate(EwaMajorAngle(e) * 180 / 3.14159265358979323846);
        Haloed(painter, ShapePen(EllipseHalo, 2.5), ShapePen(EllipseColour, 1.5, Qt::DashDotLine), [&] {
            painter.drawEllipse(QPointF(0, 0), e.Major, e.CappedMinor);
            painter.drawLine(QPointF(-e.Major, 0), QPointF(e.Major, 0));
            painter.drawLine(QPointF(0, -e.CappedMinor), QPointF(0, e.CappedMinor));
        });
        painter.restore();
    }
}

void TSamplingLab::PaintShapesLegend(QPainter &painter) const
{
    // In screen pixels at the top left of what the window shows, under the
    // view footprint's legend (one line of the same font, 4 pixels apart).
    const QRect shown = TextureWindow->ImageView->visibleRegion().boundingRect();
    painter.save();
    painter.resetTransform();
    const QFont font = LabelFont(painter.font());
    painter.setFont(font);
    const QFontMetrics metrics(font);
    struct Entry {
        QPen halo, line;
        QString text;
    };
    std::vector<Entry> entries;
    if (!InspectedFootprint.empty())
        entries.push_back({QPen(QColor(0, 230, 255, 90), 8), QPen(PreimageColour, 2), "Pixel's area on the texture"});
    if (!InspectedParallelogram.empty())
        entries.push_back({QPen(Qt::black, 3), QPen(ParallelogramColour, 1.5, Qt::DashLine),
                           "Footprint vectors' parallelogram"});
    if (InspectedEllipse)
        entries.push_back(
            {QPen(EllipseHalo, 2.5), QPen(EllipseColour, 1.5, Qt::DashDotLine), "EWA's ellipse and axes"});
    const double step = metrics.height() + 8;
    double baseline = shown.top() + 4 + metrics.height() + 6 + 4 + 3 + metrics.ascent();
    const double left = shown.left() + 4;
    for (const Entry &entry : entries) {
        const QRectF box = LabelBox(font, {left + 34, baseline}, entry.text);
        painter.fillRect(QRectF(left, box.top(), 34, box.height()), QColor(255, 255, 255, 224));
        const double middle = box.center().y();
        Haloed(painter, entry.halo, entry.line,
               [&] { painter.drawLine(QPointF(left + 4, middle), QPointF(left + 30, middle)); });
        DrawLabel(painter, {left + 34, baseline}, entry.text, Qt::black);
        baseline += step;
    }
    if (!InspectedLevels.isEmpty())
        DrawLabel(painter, {left, baseline}, "Read: " + InspectedLevels, Qt::black);
    painter.restore();
}

void TSamplingLab::PaintInspected(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool shapes = ShapesShown();
    // EWA's texels: dots of area in proportion to their weight, the heaviest 9 pixels across.
    double heaviest = 0;
    for (const SampleSite &site : InspectedSamples)
        heaviest = std::max(heaviest, site.Weight);
    for (const SampleSite &site : InspectedSamples) {
        const QPointF at(site.U, site.V);
        if (site.Level >= 0) {
            // The texel read, outlined at its level's size, in its level's colour.
            const double size = std::ldexp(1.0, site.Level);
            const Rgb colour = MipLevelColour(site.Level);
            QPen pen(QColor(colour.Red, colour.Green, colour.Blue), 2);
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(at.x() - size / 2, at.y() - size / 2, size, size));
        }
        const double inner = heaviest > 0 ? 1 + 8 * std::sqrt(site.Weight / heaviest) : 2.5;
        QPen dot(site.Level >= 0 ? Qt::black : Qt::white, inner + 2.5, Qt::SolidLine, Qt::RoundCap);
        dot.setCosmetic(true);
        painter.setPen(dot);
        painter.drawPoint(at);
        dot.setColor(site.Level >= 0 ? Qt::white : Qt::black);
        dot.setWidthF(inner);
        painter.setPen(dot);
        painter.drawPoint(at);
    }
    // The shapes' outlines over the sites, which would hide a thin pixel's.
    if (shapes) {
        PaintShapes(painter);
        PaintShapesLegend(painter);
    }
    painter.restore();
}

void TSamplingLab::PaintProgress(QPainter &painter) const
{
    const QString text = ProgressText();
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(LabelFont(painter.font()));
    const int width = painter.fontMetrics().horizontalAdvance(text);
    const QRect box(int(View->ImageView->OverlayArea().width()) - width - 16, 6, width + 8, LineHeight(painter) + 4);
    painter.fillRect(box, QColor(255, 255, 220, 235));
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}
