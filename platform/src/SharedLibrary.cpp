/*
 * Owns one dlopen handle at a time. Load closes the previous library first, even if the new one
 * then fails, so pointers from Symbol must not be used after Load, Unload or destruction.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::~SharedLibrary() {
    Unload();
}

bool SharedLibrary::Load(const std::string& path) {
    Unload();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* error = dlerror();
        m_error = error ? error : "cannot load " + path;
        return false;
    }
    m_error.clear();
    return true;
}

void SharedLibrary::Unload() {
    if (m_handle != nullptr)
        dlclose(m_handle);
    m_handle = nullptr;
}

void* SharedLibrary::Symbol(const char* name, const char* versionNode) const {
    if (m_handle == nullptr)
        return nullptr;
    // Clears any earlier error, so the message read below belongs to this lookup.
    dlerror();
    void* symbol = versionNode ? dlvsym(m_handle, name, versionNode) : dlsym(m_handle, name);
    if (symbol == nullptr) {
        const char* error = dlerror();
        m_error = error ? error : std::string("no symbol ") + name;
    }
    return symbol;
}
