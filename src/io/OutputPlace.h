#pragma once

#include <QString>

#include <optional>
#include <string>

#include <sys/stat.h>

// Where a file or folder that is written under a hidden name and renamed at
// the end really goes. A symbolic link is written through, as SaveFileAt
// writes through one: the link stays and its target is replaced or made. The
// folder is the real one, `..` taken after the links before it as the system
// takes it ("link/../v.mp4" is beside the link's target, not beside the link),
// so the hidden name is made in the target's own folder and the rename never
// crosses a file system.
struct OutputPlace {
    QString Given;  // the name as given, for messages
    QString Folder; // the real folder: absolute, links followed
    QString Name;   // the name in that folder
    std::optional<struct stat> Earlier; // what the name holds now, if anything

    // Folder/Name.
    QString Target() const;
    // A hidden temporary name in the folder for QTemporaryFile or
    // QTemporaryDir: ".NAME-XXXXXX", or ".texelvue-XXXXXX" where that would be
    // longer than the folder's file system allows a name to be.
    QString StagingTemplate() const;
    // Throws TexelError "Cannot write file <Given>: <reason>".
    [[noreturn]] void Fail(const std::string &reason) const;
};

// The place of an output, refused (TexelError "Cannot write file %s:
// <reason>") before anything is written when there is none: a folder that does
// not exist or is not one ("No such file or directory", "Not a directory"), a
// name too long ("File name too long"), links in a loop, a NUL character, a
// name that ends in "." or "..".
OutputPlace PlaceOfOutput(const QString &path);

// The place of a file that replaces what it names: only a regular file the
// user may write is replaced ("Is a directory", "not a regular file",
// "Permission denied"), as SaveFileAt replaces one.
OutputPlace PlaceOfOutputFile(const QString &path);

// The place of a folder that is made whole and renamed over what it names:
// only an empty folder the user may write is replaced ("not a folder", "the
// folder is not empty", "Permission denied"), and never one that another file
// system is mounted on ("Device or resource busy").
OutputPlace PlaceOfOutputFolder(const QString &path);

// Gives the temporary file or folder `staging`, made in the place's folder,
// the target's name: it takes the permission bits of the file or folder it
// replaces, all twelve of them, or `newMode` less the umask where there was
// none. Throws TexelError "Cannot write file %s: <reason>".
void CommitStaged(const OutputPlace &place, const QString &staging, mode_t newMode);
