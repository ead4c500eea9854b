// Draws the pictures of one resource set and writes its .qrc.
// usage: lumadock_imagegen <set> <output folder>
#include "ImageTable.h"
#include "ResourceWriter.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: lumadock_imagegen <set> <output folder>\n";
        return 2;
    }
    const QString set = args.at(1);
    const QVector<ImageEntry> images = ImageTable::ofSet(set);
    if (images.isEmpty()) {
        err << "no pictures in the set " << set << "\n";
        return 2;
    }
    ResourceWriter writer(args.at(2));
    if (!writer.writeSet(set, images)) {
        err << writer.errorString() << "\n";
        return 1;
    }
    return 0;
}
