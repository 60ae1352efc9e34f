#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d.h"
#include "Lab.h"
#include "UnitOfTexture.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TexelvueApplication texelvue;
    if (Draw3D)
        new TexelvueLab(Draw3D, FormOfTexture, Control_Panel); // owned by the texture window
    QApplication::exec();
    return 0;
}
