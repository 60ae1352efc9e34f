#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Graph3d.h"
#include "Lab.h"
#include "UnitOfTexture.h"

#include <csignal>

int main(int argc, char **argv)
{
    GuardedApplication application(argc, argv);
    // A save beyond the file size limit fails with its reason in the error
    // box rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    TexelvueApplication texelvue;
    if (Draw3D)
        new TexelvueLab(Draw3D, FormOfTexture, Control_Panel); // owned by the texture window
    QApplication::exec();
    return 0;
}
