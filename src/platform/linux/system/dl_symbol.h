// A function of a library loaded at run time (dlopen), looked up by name.
#pragma once

#include <dlfcn.h>

namespace talvo {

template <typename F>
bool Resolve(void* handle, const char* name, F*& out) {
  out = reinterpret_cast<F*>(dlsym(handle, name));
  return out != nullptr;
}

}  // namespace talvo
