// Finding boards below a directory on a POSIX file system.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quillmark {

// Whether `path` names a directory (following a link): 0, or an I/O error
// number with the system's words in `reason`. `looked`, where given, is
// what a look at `path` just found, no link: it decides without a look.
int ProbePosixDirectory(const std::string& path, std::string& reason,
                        const struct stat* looked = nullptr);

// The walk of Host::FindBoards below the directory `path`, shown as
// `shown`. It holds one directory open at a time and climbs back by "..",
// checked against the directory it left, so neither the depth of the tree
// nor the length of its paths is bounded by the system's limits. With
// `with_files`, every regular file met (not a link) is also given, marked.
std::vector<FoundPlace> FindPosixBoards(std::string_view shown, const std::string& path,
                                        const std::function<bool()>& keep_walking,
                                        bool with_files = false);

}  // namespace quillmark
