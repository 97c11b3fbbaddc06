#include "app/printloader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

namespace quorvin::cli {

namespace {

// The running program's folder as the kernel knows it (links resolved);
// argv[0] is whatever the caller chose to pass, so it is not asked.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size())
    return {};
  path.resize(static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

} // namespace

const PrintModule* LoadPrintModule(QString& problem) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    problem = QStringLiteral("the program's own folder is not known");
    return nullptr;
  }
  const std::string path = folder + "/" QUORVIN_PRINT_MODULE;
  // Bound in full now: a module that lacks a symbol is refused here rather
  // than failing halfway through a PDF.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    problem = QString::fromLocal8Bit(::dlerror());
    return nullptr;
  }
  using Entry = decltype(&quorvin_print_module);
  const auto entry = reinterpret_cast<Entry>(::dlsym(handle, QUORVIN_PRINT_MODULE_ENTRY));
  const PrintModule* module = entry ? entry() : nullptr;
  if (!module || module->Abi != kPrintModuleAbi) {
    problem = QString::fromLocal8Bit(path) + QStringLiteral(": not the module of this program");
    ::dlclose(handle);
    return nullptr;
  }
  return module;
}

} // namespace quorvin::cli
