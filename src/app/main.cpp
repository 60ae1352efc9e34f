#include "Application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TexelvueApplication texelvue;
    QApplication::exec();
    return 0;
}
