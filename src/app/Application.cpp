#include "Application.h"

#include "ControlPanel.h"
#include "ErrorBox.h"
#include "TeachingAids.h"
#include "Graph3d.h"
#include "TeachingPattern.h"
#include "UnitOfTexture.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

void SetOuterSize(QWidget *window, int width, int height)
{
    const auto fit = [window, width, height] {
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        window->resize(width - frame.width(), height - frame.height());
    };
    fit();
    // A window manager reports the frame only after it has framed the window.
    QTimer::singleShot(200, window, fit);
}

TexelvueApplication::TexelvueApplication()
{
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(TeachingPattern(32))));
    // Only the view window ends the program; the others hide when closed.
    QApplication::setQuitOnLastWindowClosed(false);

    Panel = std::make_unique<TControl_Panel>();
    Control_Panel = Panel.get();
    RunGuarded([this] { Panel->SetDraw3D(); });
    Panel->show();
    SetOuterSize(Panel.get(), 301, 198);

    TextureWindow = std::make_unique<TFormOfTexture>();
    FormOfTexture = TextureWindow.get();

    if (Draw3D)
        Aids = new TTeachingAids(Draw3D, FormOfTexture);
}

TexelvueApplication::~TexelvueApplication()
{
    FormOfTexture = nullptr;
    TextureWindow.reset();
    Control_Panel = nullptr;
    Panel.reset();
}
