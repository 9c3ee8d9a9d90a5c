// Draws the body silhouettes of the stabilograms into the folder given.
#include "BodySilhouettes.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: equora_make_silhouettes <folder>\n");
        return EXIT_FAILURE;
    }
    if (!clinical::writeSilhouettes(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "equora_make_silhouettes: cannot write into %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
