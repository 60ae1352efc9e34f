#include "Application.h"

#include "AccessibleNames.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "TeachingPattern.h"
#include "UnitOfTexture.h"
#include "WindowFrame.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

TexelvueApplication::TexelvueApplication()
{
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(TeachingPattern(32))));
    // Ties the windows to the installed menu entry (texelvue.desktop).
    QGuiApplication::setDesktopFileName("texelvue");
    // Only the view window ends the program; the others hide when closed.
    QApplication::setQuitOnLastWindowClosed(false);

    Panel = std::make_unique<TControl_Panel>();
    Control_Panel = Panel.get();
    RunGuarded([this] { Panel->SetDraw3D(); });
    Panel->show();
    SetOuterSize(Panel.get(), 301, 198);

    TextureWindow = std::make_unique<TFormOfTexture>();
    FormOfTexture = TextureWindow.get();
    NameForScreenReaders(Panel.get(), Draw3D, FormOfTexture);
}

TexelvueApplication::~TexelvueApplication()
{
    FormOfTexture = nullptr;
    TextureWindow.reset();
    Control_Panel = nullptr;
    Panel.reset();
}
