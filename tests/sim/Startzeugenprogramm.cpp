// Stands in for an outside program that the race office program starts (a remote-support
// tool, a download tool): it writes the folder it runs in and then its arguments, one a line, to
// "<its own path>.aufruf" and ends. The file appears whole, so a test that sees it reads it all.

#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path selbst = fs::read_symlink("/proc/self/exe");
    const fs::path ziel = selbst.string() + ".aufruf";
    const fs::path zwischen = ziel.string() + ".teil";
    {
        std::ofstream aus(zwischen, std::ios::binary);
        aus << fs::current_path().string() << '\n';
        for (int i = 1; i < argc; ++i)
            aus << argv[i] << '\n';
    }
    fs::rename(zwischen, ziel);
    return 0;
}
