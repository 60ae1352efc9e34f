#pragma once

#include "OutputPlace.h"

#include <QString>
#include <QTemporaryDir>

class QImage;

// A folder of numbered PNGs, DIR/000000.png, DIR/000001.png, ..., written in
// a hidden folder beside the folder's real place (see OutputPlace) and given
// its name only in Finish: a run that fails or stops leaves nothing, and the
// empty folder of that name that may be there stays as it was.
class FrameFolder {
public:
    // Throws TexelError "Cannot write file %s: <reason>" before anything is
    // written: see PlaceOfOutputFolder.
    explicit FrameFolder(const QString &path);

    // The frame `index`, written to its end or refused with the system's
    // reason ("Cannot write file DIR/000012.png: No space left on device").
    void Write(const QImage &frame, int index);
    // Gives the frames the folder's name, with the permission bits of the
    // empty folder they replace, else those a new folder gets.
    void Finish();

private:
    OutputPlace Place;
    QTemporaryDir Staging;
};
