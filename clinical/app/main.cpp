// Equora, the clinical posturology program.
#include "EquoraStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    clinical::EquoraStart start;
    return start.run();
}
