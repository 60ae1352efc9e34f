#pragma once

#include "GpuWorker.h"
#include "ViewFile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <map>

class QAction;
class QActionGroup;
class QMenu;
class TDraw3D;

// The sampling lab's menus in the view window's context menu, and the
// choices they stand for: "Sampling" (the eight modes as one exclusive group
// on keys 1 to 8, the supersamples, the max anisotropy that anisotropic and
// EWA share, the LOD bias with its steps on [ and ], "Linear light", "Repeat the
// texture over the plane"), "Compare with…", the two pictures "Mip levels"
// and "Error against ground truth", and that error's "Ground truth" (texels
// blended or as squares). Each item carries its value (QAction::data): the
// mode, the count, the bias, the truth, or for "Compare with… › None" no
// value. Menus to choices, and back; nothing else. Beside them the GPU items
// (GpuChoice): OpenGL's picture as the split's other side, and its heat map
// against the definition.
class TSamplingMenus : public QObject {
    Q_OBJECT

public:
    explicit TSamplingMenus(TDraw3D *view, QObject *parent = nullptr);

    // The choices of the checked items.
    SamplingChoices Choices() const;
    // Checks the items of `choices`, reporting one change for all of them
    // when they change the choices or clear a GPU picture; the menus must
    // offer them (see Unoffered).
    void SetChoices(const SamplingChoices &choices);
    // What of `choices` the menus do not offer, as "the supersamples '5'";
    // empty when they offer it all.
    QString Unoffered(const SamplingChoices &choices) const;

    // The item of that object name ("sampling.bilinear", "lodbias.up"), or null.
    QAction *Action(const QString &objectName) const;

    // The GPU picture checked: "Compare with… › GPU (OpenGL)" (compare.gpu,
    // unless a picture of the left mode is checked), "GPU against the
    // definition" (overlay.gpuerror) or "GPU within the specifications"
    // (overlay.gpuverdict); none while OpenGL is not to be had or
    // the mode is not one of OpenGL's own filters. Neither is part of the
    // choices: a saved view does not record it.
    GpuPicture GpuChoice() const;
    // Enables the GPU items, or disables them with `why` in their text
    // ("GPU (OpenGL): no OpenGL context: ...").
    void SetGpuAvailable(bool available, const QString &why);
    // The GPU items' texts as written; tr() gives them in the user's language.
    static constexpr char GpuItemText[] = QT_TRANSLATE_NOOP("TSamplingMenus", "GPU (OpenGL)");
    static constexpr char GpuErrorText[] = QT_TRANSLATE_NOOP("TSamplingMenus", "GPU against the definition");
    static constexpr char GpuVerdictText[] = QT_TRANSLATE_NOOP("TSamplingMenus", "GPU within the specifications");

signals:
    // The choices have changed: once a choice, once for all of SetChoices.
    void changed();

private:
    // An item of a group: its object name after the group's prefix, its text, its value.
    struct MenuItem {
        QString Name;
        QString Text;
        QVariant Value;
    };
    QActionGroup *AddGroup(QMenu *menu, const QString &prefix, const QList<MenuItem> &items, const QVariant &checked);
    QAction *AddSwitch(QMenu *menu, const QString &text, const QString &name, bool checked);
    void AddModes(QMenu *sampling, const QList<MenuItem> &modes);
    void AddCounts(QMenu *sampling);
    void AddLodBias(QMenu *sampling);
    void AddPictures(QMenu *menu);
    void StepLodBias(int quarters); // checks the bias that many quarter levels away, within the menu's range
    void Report();
    void UpdateGpuItems(); // enabled, or disabled with the reason, for the mode checked

    TDraw3D *View;
    std::map<QString, QAction *> Actions;
    QActionGroup *Modes = nullptr;
    QActionGroup *Samples = nullptr;
    QActionGroup *LodBiases = nullptr;
    QActionGroup *MaxAnisoCaps = nullptr;
    QActionGroup *CompareModes = nullptr;
    QActionGroup *Pictures = nullptr;
    QActionGroup *Truths = nullptr;
    QAction *LinearLightAction = nullptr;
    QAction *RepeatAction = nullptr;
    QAction *MipLevelsAction = nullptr;
    QAction *ErrorAction = nullptr;
    QAction *GpuErrorAction = nullptr;
    QAction *GpuVerdictAction = nullptr;
    bool GpuAvailable = false;
    QString GpuAbsence; // why OpenGL is not to be had
    bool Choosing = false; // SetChoices is checking items: one report when it is done
};
