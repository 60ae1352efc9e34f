#include "TestPatterns.h"

#include "BackgroundLoad.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "UnitOfTexture.h"

#include <QCoreApplication>
#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
QString MenuText(TestPatternKind kind)
{
    switch (kind) {
    case TestPatternKind::Checker1:
        return QCoreApplication::translate("TTestPatterns", "Checkerboard, cells of 1 texel");
    case TestPatternKind::Checker2:
        return QCoreApplication::translate("TTestPatterns", "Checkerboard, cells of 2 texels");
    case TestPatternKind::Checker4:
        return QCoreApplication::translate("TTestPatterns", "Checkerboard, cells of 4 texels");
    case TestPatternKind::Checker8:
        return QCoreApplication::translate("TTestPatterns", "Checkerboard, cells of 8 texels");
    case TestPatternKind::Star:
        return QCoreApplication::translate("TTestPatterns", "Siemens star, %1 spokes").arg(StarSpokes);
    case TestPatternKind::Grid:
        return QCoreApplication::translate("TTestPatterns", "Grid of one-texel lines, every %1 texels").arg(GridSpacing);
    case TestPatternKind::Stripes:
        return QCoreApplication::translate("TTestPatterns", "Stripes of rising frequency");
    }
    return {};
}
} // namespace

TTestPatterns::TTestPatterns(TDraw3D *view, TFormOfTexture *textureWindow, TControl_Panel *panel)
    : QObject(view)
    , TextureWindow(textureWindow)
    , Panel(panel)
{
    view->ContextMenu->addSeparator();
    QMenu *textureMenu = view->ContextMenu->addMenu(tr("Texture"));
    PatternMenu = textureMenu->addMenu(tr("Test pattern"));
    for (const TestPatternKind kind : TestPatternKinds()) {
        QMenu *sizes = PatternMenu->addMenu(MenuText(kind));
        for (int size = MinPatternSize; size <= MaxPatternSize; size *= 2) {
            QAction *action = sizes->addAction(tr("%1 \u00d7 %1 texels").arg(size));
            action->setObjectName(QString("pattern.%1.%2").arg(QString::fromLatin1(TestPatternName(kind))).arg(size));
            connect(action, &QAction::triggered, this, [this, kind, size] { RunGuarded([&] { Load({kind, size}); }); });
        }
    }

    // The same menu in the texture window's own.
    auto *separator = new QAction(TextureWindow);
    separator->setSeparator(true);
    TextureWindow->addAction(separator);
    TextureWindow->addAction(PatternMenu->menuAction());
}

void TTestPatterns::Load(const TestPattern &pattern)
{
    Bitmap texture = LoadOffTheGuiThread([pattern] { return MakeTestPattern(pattern); });
    TextureWindow->SetTexture(std::move(texture));
    TextureWindow->TextureFile.clear();
    TextureWindow->TexturePattern = pattern;
    TextureWindow->show();
    Panel->Start_Button->setEnabled(true);
}
