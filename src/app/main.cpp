#include "Application.h"
#include "ControlPanel.h"
#include "ErrorBox.h"
#include "Help.h"
#include "Graph3d.h"
#include "Lab.h"
#include "QuitOnSignals.h"
#include "Translations.h"
#include "UnitOfTexture.h"

#include <clocale>
#include <csignal>

int main(int argc, char **argv)
{
    GuardedApplication application(argc, argv);
    // The texts in the user's language, where there is a catalogue for it.
    InstallTranslations();
    // The C library's numbers with a point, whatever the locale (the
    // application object took the environment's LC_NUMERIC).
    std::setlocale(LC_NUMERIC, "C");
    // A save beyond the file size limit fails with its reason in the error
    // box rather than ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // SIGTERM, SIGINT and SIGHUP end the event loop, and the windows close
    // below as on a normal end: an export under way leaves no file.
    const QuitOnSignals ending;
    {
        TexelvueApplication texelvue;
        if (Draw3D) {
            new TexelvueLab(Draw3D, FormOfTexture, Control_Panel); // owned by the texture window
            new TexelvueHelp(Draw3D, FormOfTexture);
        }
        // A signal that came while start-up showed an error box has ended that box's loop.
        if (!ending.Caught())
            QApplication::exec();
    }
    return ending.Caught() ? 128 + ending.Caught() : 0;
}
