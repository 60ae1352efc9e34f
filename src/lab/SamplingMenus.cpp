#include "SamplingMenus.h"

#include "Graph3d.h"
#include "ModeLabels.h"

#include <QCoreApplication>
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QScopedValueRollback>

#include <algorithm>
#include <cassert>

namespace {
// The value of "Compare with… › GPU (OpenGL)".
constexpr char GpuValue[] = "gpu";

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

QString GroundTruthMenuText(GroundTruth truth)
{
    return truth == GroundTruth::Blended ? QCoreApplication::translate("TSamplingMenus", "Texels blended (bilinear between texel centres, the default)")
                                         : QCoreApplication::translate("TSamplingMenus", "Texels as squares (supersampled 16×16)");
}
} // namespace

TSamplingMenus::TSamplingMenus(TDraw3D *view, QObject *parent)
    : QObject(parent)
    , View(view)
{
    QMenu *sampling = View->ContextMenu->addMenu(tr("Sampling"));
    QList<MenuItem> modes;
    for (SamplingMode mode : AllSamplingModes)
        modes.append({ModeName(mode), ModeTitle(mode), QVariant::fromValue(mode)});
    AddModes(sampling, modes);
    sampling->addSeparator();
    AddCounts(sampling);
    AddLodBias(sampling);
    const SamplingChoices defaults;
    LinearLightAction = AddSwitch(sampling, tr("Linear light"), "linearlight", defaults.LinearLight);
    sampling->addSeparator();
    RepeatAction = AddSwitch(sampling, tr("Repeat the texture over the plane"), "sampling.repeat", defaults.Repeat);

    QList<MenuItem> others = {{"none", tr("None"), QVariant()}}; // no split
    others.append(modes);
    // OpenGL's picture of the same mode, where a context can be made.
    others.append({"gpu", tr(GpuItemText), QVariant(QString(GpuValue))});
    CompareModes = AddGroup(View->ContextMenu->addMenu(tr("Compare with\u2026")), "compare.", others, QVariant());
    AddPictures(View->ContextMenu);
    SetGpuAvailable(false, tr("looking for OpenGL\u2026"));
}

void TSamplingMenus::AddModes(QMenu *sampling, const QList<MenuItem> &modes)
{
    Modes = AddGroup(sampling, "sampling.", modes, QVariant::fromValue(SamplingChoices().Mode));
    // Keys 1 to 8 pick the modes while the view window is active.
    int key = 1;
    for (QAction *action : Modes->actions()) {
        action->setShortcut(QKeySequence(QString::number(key++)));
        action->setShortcutContext(Qt::WindowShortcut);
        View->addAction(action);
    }
}

void TSamplingMenus::AddCounts(QMenu *sampling)
{
    const SamplingChoices defaults;
    QList<MenuItem> samples;
    for (int k : {1, 2, 3, 4, 8, 16})
        samples.append({QString::number(k), QString("%1\u00d7%1").arg(k), k});
    samples.last().Text += tr(" (ground truth)");
    Samples = AddGroup(sampling->addMenu(tr("Supersamples a pixel")), "supersampled.samples.", samples, defaults.Samples);
    // One setting for both modes that it caps; its items keep the names
    // they had when it was EWA's alone.
    QList<MenuItem> caps;
    for (int cap : {1, 2, 4, 8, 16})
        caps.append({QString::number(cap), QString::number(cap), cap});
    MaxAnisoCaps = AddGroup(sampling->addMenu(tr("Max anisotropy (anisotropic, EWA)")), "ewa.maxaniso.", caps,
                            defaults.MaxAniso);
}

void TSamplingMenus::AddLodBias(QMenu *sampling)
{
    QMenu *biasMenu = sampling->addMenu(tr("LOD bias (mipmap, anisotropic, EWA)"));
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
    addStep(tr("Sharper: bias \u2212 \u00bc"), "lodbias.down", Qt::Key_BracketLeft, -1);
    addStep(tr("Blurrier: bias + \u00bc"), "lodbias.up", Qt::Key_BracketRight, 1);
    biasMenu->addSeparator();
    QList<MenuItem> biases;
    const int quarterSteps = static_cast<int>(MaxLodBias / LodBiasStep);
    for (int quarters = -quarterSteps; quarters <= quarterSteps; ++quarters) {
        const double levels = quarters * LodBiasStep;
        biases.append({QString::number(levels), BiasText(levels), levels});
    }
    LodBiases = AddGroup(biasMenu, "lodbias.", biases, SamplingChoices().LodBias);
}

void TSamplingMenus::AddPictures(QMenu *menu)
{
    Pictures = new QActionGroup(this);
    Pictures->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto addPicture = [this, menu](const QString &text, const QString &name) {
        auto *action = menu->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        Pictures->addAction(action);
        Actions[name] = action;
        // Switching from one picture to the other unchecks the first after
        // checking the second: one report, for the one checked.
        connect(action, &QAction::toggled, this, [this](bool on) {
            const QList<QAction *> shown = Pictures->actions();
            if (on || std::none_of(shown.begin(), shown.end(), [](QAction *a) { return a->isChecked(); }))
                Report();
        });
        return action;
    };
    MipLevelsAction = addPicture(tr("Mip levels"), "overlay.miplevels");
    ErrorAction = addPicture(tr("Error against ground truth"), "overlay.error");
    GpuErrorAction = addPicture(tr(GpuErrorText), "overlay.gpuerror");
    GpuVerdictAction = addPicture(tr(GpuVerdictText), "overlay.gpuverdict");
    // What the error is measured against; checking one shows nothing by itself.
    QList<MenuItem> truths;
    for (const GroundTruth truth : AllGroundTruths)
        truths.append({QString::fromLatin1(GroundTruthName(truth).data()), GroundTruthMenuText(truth),
                       QVariant::fromValue(truth)});
    Truths = AddGroup(menu->addMenu(tr("Ground truth")), "truth.", truths, QVariant::fromValue(SamplingChoices().Truth));
}

QActionGroup *TSamplingMenus::AddGroup(QMenu *menu, const QString &prefix, const QList<MenuItem> &items,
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
                Report();
        });
    }
    return group;
}

QAction *TSamplingMenus::AddSwitch(QMenu *menu, const QString &text, const QString &name, bool checked)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    action->setCheckable(true);
    action->setChecked(checked);
    Actions[name] = action;
    connect(action, &QAction::toggled, this, &TSamplingMenus::Report);
    return action;
}

QAction *TSamplingMenus::Action(const QString &objectName) const
{
    const auto found = Actions.find(objectName);
    return found == Actions.end() ? nullptr : found->second;
}

SamplingChoices TSamplingMenus::Choices() const
{
    SamplingChoices choices;
    choices.Mode = CheckedValue(Modes).value<SamplingMode>();
    choices.Samples = CheckedValue(Samples).toInt();
    choices.LodBias = CheckedValue(LodBiases).toDouble();
    choices.MaxAniso = CheckedValue(MaxAnisoCaps).toInt();
    choices.LinearLight = LinearLightAction->isChecked();
    if (const QVariant right = CheckedValue(CompareModes); right.metaType() == QMetaType::fromType<SamplingMode>())
        choices.Compare = right.value<SamplingMode>();
    choices.MipLevels = MipLevelsAction->isChecked();
    choices.Error = ErrorAction->isChecked();
    choices.Truth = CheckedValue(Truths).value<GroundTruth>();
    choices.Repeat = RepeatAction->isChecked();
    return choices;
}

QString TSamplingMenus::Unoffered(const SamplingChoices &choices) const
{
    if (!ActionOf(Modes, QVariant::fromValue(choices.Mode)))
        return tr("the sampling mode '%1'").arg(ModeName(choices.Mode));
    if (!ActionOf(Samples, choices.Samples))
        return tr("the supersamples '%1'").arg(choices.Samples);
    if (!ActionOf(LodBiases, choices.LodBias))
        return tr("the LOD bias '%1'").arg(choices.LodBias);
    if (!ActionOf(MaxAnisoCaps, choices.MaxAniso))
        return tr("the max anisotropy '%1'").arg(choices.MaxAniso);
    if (!ActionOf(CompareModes, CompareValue(choices.Compare)))
        return tr("the comparison mode '%1'").arg(ModeName(*choices.Compare));
    return {};
}

void TSamplingMenus::SetChoices(const SamplingChoices &choices)
{
    assert(Unoffered(choices).isEmpty());
    // The GPU pictures are no part of the choices: choices made clear them.
    const bool gpu =
        GpuErrorAction->isChecked() || GpuVerdictAction->isChecked() || Action("compare.gpu")->isChecked();
    if (choices == Choices() && !gpu)
        return;
    {
        // One report for all the changes, once they are made.
        const QScopedValueRollback quiet(Choosing, true);
        GpuErrorAction->setChecked(false);
        GpuVerdictAction->setChecked(false);
        ActionOf(Modes, QVariant::fromValue(choices.Mode))->setChecked(true);
        ActionOf(Samples, choices.Samples)->setChecked(true);
        ActionOf(LodBiases, choices.LodBias)->setChecked(true);
        ActionOf(MaxAnisoCaps, choices.MaxAniso)->setChecked(true);
        LinearLightAction->setChecked(choices.LinearLight);
        ActionOf(CompareModes, CompareValue(choices.Compare))->setChecked(true);
        // Of the two pictures, one at most: the mip levels win, as when checked after the error.
        ErrorAction->setChecked(choices.Error);
        ActionOf(Truths, QVariant::fromValue(choices.Truth))->setChecked(true);
        MipLevelsAction->setChecked(choices.MipLevels);
        RepeatAction->setChecked(choices.Repeat);
    }
    Report();
}

void TSamplingMenus::StepLodBias(int quarters)
{
    const double levels = CheckedValue(LodBiases).toDouble() + quarters * LodBiasStep;
    if (QAction *next = ActionOf(LodBiases, levels))
        next->setChecked(true);
}

void TSamplingMenus::Report()
{
    UpdateGpuItems();
    if (!Choosing)
        emit changed();
}

GpuPicture TSamplingMenus::GpuChoice() const
{
    if (!GpuAvailable || !ModeRow(CheckedValue(Modes).value<SamplingMode>()).OpenGLFilter)
        return GpuPicture::None;
    if (GpuErrorAction->isChecked())
        return GpuPicture::HeatMap;
    if (GpuVerdictAction->isChecked())
        return GpuPicture::Verdict;
    if (Action("compare.gpu")->isChecked() && !MipLevelsAction->isChecked() && !ErrorAction->isChecked())
        return GpuPicture::Split;
    return GpuPicture::None;
}

void TSamplingMenus::SetGpuAvailable(bool available, const QString &why)
{
    GpuAvailable = available;
    GpuAbsence = why;
    UpdateGpuItems();
}

void TSamplingMenus::UpdateGpuItems()
{
    const SamplingMode mode = CheckedValue(Modes).value<SamplingMode>();
    QString why = GpuAbsence;
    if (GpuAvailable && !ModeRow(mode).OpenGLFilter)
        why = tr("OpenGL draws %1, not %2")
                  .arg(QString::fromStdString(ModeNamesWhere(&SamplingModeRow::OpenGLFilter)), ModeName(mode));
    const bool usable = GpuAvailable && why.isEmpty();
    for (const auto &[item, text] : {std::pair{Action("compare.gpu"), tr(GpuItemText)},
                                     std::pair{GpuErrorAction, tr(GpuErrorText)},
                                     std::pair{GpuVerdictAction, tr(GpuVerdictText)}}) {
        item->setEnabled(usable);
        item->setText(usable ? text : text + ": " + why);
        item->setToolTip(usable ? QString() : why);
    }
}
