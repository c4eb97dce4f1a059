#pragma once
// dlopen(RTLD_NOW | RTLD_LOCAL) / dlsym / dlclose with the loader's error text kept.
#include <string>

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Load(const std::string& path);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }
    // Null when missing. versionNode non-empty: the versioned symbol (dlvsym).
    void* Symbol(const char* name, const char* versionNode = nullptr) const;
    const std::string& Error() const { return m_error; }

  private:
    void* m_handle = nullptr;
    mutable std::string m_error;
};
