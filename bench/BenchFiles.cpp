/*
 * Gives the benchmarks their file paths, file specs and opened files. The first BenchPath call
 * makes one temporary folder, later calls share it, and it is deleted with its contents when
 * static objects are destroyed at normal exit.
 */
#include "BenchFiles.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

class BenchFolder {
  public:
    BenchFolder() {
        const std::string pattern = std::filesystem::temp_directory_path() / "tavlo-bench-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy
        // of the pattern.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr)
            m_path = name.data();
    }
    ~BenchFolder() {
        // Empty when mkdtemp failed; there is then no folder to remove.
        if (!m_path.empty())
            std::filesystem::remove_all(m_path);
    }
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

}  // namespace

std::string BenchPath(const std::string& name) {
    static const BenchFolder folder;
    return folder.Path() + "/" + name;
}

mkfixture::NativeSpec SecondsSpec(int channels, uint32_t records) {
    mkfixture::NativeSpec spec;
    spec.channels = channels;
    spec.capacity = records;
    spec.records = records;
    spec.interval = 1;
    return spec;
}

std::unique_ptr<CQFileSource> OpenAllShown(const std::string& path) {
    auto file = std::make_unique<CQFile>();
    if (!file->Open(path))
        return nullptr;
    for (int i = 0; i < file->GetChannelCount() && i < CQFile::kMaxChannels; ++i)
        file->m_Chnl[i].nState = kChannelShown;
    return std::make_unique<CQFileSource>(std::move(file));
}
