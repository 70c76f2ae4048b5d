#pragma once
// The second step of an install: every file of the plan is made under its
// staged name beside its target, created exclusively, and synced. The old
// release is not touched.
//
// A file of the release becomes a second name (hard link) of its copy in
// rar/unpack, or a copy where no link can be made; the student's files
// created new and the release record get files of their own, which the
// programs write.

#include "install/InstallPlan.h"
#include "install/InstallTransaction.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace dayloom::updater {

// unpackFd: rar/unpack, where the trial unpacking wrote the release. False
// with t.error()-like text in *error when a file cannot be staged.
bool stageRelease(const InstallTransaction& t, const InstallPlan& plan, int unpackFd,
                  const std::function<void()>& afterEach, QString* error);

} // namespace dayloom::updater
