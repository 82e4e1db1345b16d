/*
 * Shows the launcher window and runs Qt's event loop until it quits.
 */
#include "launcher/Launcher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Launcher launcher;
    launcher.show();
    return application.exec();
}
