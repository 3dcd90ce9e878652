#pragma once

#include "base/native_name.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zarnex {

// True when the exact name is an entry that is not a folder. A symbolic link is
// an entry of its own and is never followed; one trailing '/' is ignored.
bool FileExistsPlain(const QString& path);

// True when the path names an existing folder (an empty one included).
bool FolderExists(const QString& path);

// The three moves below rename an entry of the folder dir (a descriptor, or
// AT_FDCWD for paths) from one name to another. Each returns 0 or an errno value.

// For tests that cut a run short at a chosen move (a kill, a crash): called
// just before every move below; none by default.
using MoveHook = void (*)();
void SetMoveHook(MoveHook hook);

// Never replaces an existing entry, for file systems that refuse the
// no-replace flag: link the new name, then drop the old one.
int RenameByLink(int dir, const char* from, const char* to);

// Never replaces an existing entry.
int RenameNoReplace(int dir, const char* from, const char* to);

// Replaces an existing file of that name. The caller has made sure that the
// target is another file: when both names lead to one file (a second link,
// or the same name under a file system that ignores letter case) rename(2)
// does nothing, and nothing here may take that for a move.
int RenameReplace(int dir, const char* from, const char* to);

// Swaps two entries of the folder in one step; EINVAL, ENOSYS or EOPNOTSUPP
// where the file system cannot.
int RenameExchange(int dir, const char* a, const char* b);

// A hidden name for a file on its way through a cycle, new at each call
// within this process (its number rises); the process id makes it its own.
QByteArray NextTemporaryName();

// Moves from to a new hidden name of the folder that nothing holds and
// returns that name in temporary (empty on failure). Returns 0 or an errno value.
int RenameToTemporary(int dir, const char* from, QByteArray& temporary);

// Why a name cannot be one entry of a folder, as an errno value; 0 when it can.
int EntryNameProblem(const QString& name);

} // namespace zarnex
