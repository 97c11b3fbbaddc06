#pragma once
// Starting another copy of the program on a file. The window implements it with
// QProcess::startDetached (never through a shell); tests record the call.

#include <QString>

namespace quorvin {

class InstanceLauncher {
public:
  virtual ~InstanceLauncher() = default;
  // Writes what the new copy should read at its start, starts it on the path and
  // brings its window to the front. Returns whether the start succeeded.
  virtual bool OpenInNewInstance(const QString& path) = 0;
};

} // namespace quorvin
