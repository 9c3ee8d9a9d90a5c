// Ludora, the balance-training program.
#include "LudoraStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    training::LudoraStart start;
    return start.run();
}
