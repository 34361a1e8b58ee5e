// Stands in for the club-striking program, built as "PLOVAClubabschlag.exe" so that the process
// search finds it. Started with the read-out command line, it takes its hand-over folder from
// the fourth argument ("-" and the folder, its blanks written as "*"); started without one it
// has none. It writes its process id and then its arguments, one a line, to
// "<its own path>.aufruf". Then it runs until its test ends it, until its test's process is gone,
// or until its own file is gone (the test's folder removed), and meanwhile:
// - deletes a request "open.port" or "close.port" of the hand-over folder once it has lain
//   there for the set delay (at once unless told otherwise), or never, adding the request's
//   name as a line to "<its own path>.erledigt" just before;
// - carries out the orders that a test puts into the folder "<its own path>.auftraege", one file
//   each, in name order, deleting each file once it is done:
//     "antwort <ms>" or "antwort nie"   the delay before a request is deleted;
//     "datei <unix seconds> <name> <source file>"   copies the source into the hand-over folder
//         under the name (folders such as "org/" created), with that modification time; the
//         file appears whole;
//     "altesbg"   writes an empty "altes.bg".
// Files it writes appear under their names only once complete.
//
// Its test is the process whose id "<its own path>.herr" holds (any process where that file is
// missing): only a SIGTERM, SIGINT or SIGHUP from it ends the stand-in. The same signal from
// any other process (a copy of the race office program beside the tests ending every club
// program it finds) is passed over and noted as a line in "<its own path>.signale". However it
// ends on its own, it adds a line "<its id> <how>" to "<its own path>.ende" first, so that a
// test tells an end it did not cause from one it did.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;

namespace {

// Written before the handlers are installed, read by them.
pid_t herr = 0;
// The ending signal of its test and its sender; 0 while none came.
volatile std::sig_atomic_t endeSignal = 0;
volatile std::sig_atomic_t endeVon = 0;
// Signals of other processes, passed over, until the main loop notes them.
struct Fremdsignal
{
    std::atomic<int> signal{0};
    std::atomic<int> von{0};
};
constexpr int Fremdplätze = 64;
Fremdsignal fremde[Fremdplätze];
std::atomic<int> fremdeAnzahl{0};

void Signal(int signal, siginfo_t* info, void*)
{
    const pid_t von = info->si_pid;
    if (herr == 0 || von == herr) {
        endeVon = von;
        endeSignal = signal;
        return;
    }
    const int platz = fremdeAnzahl.fetch_add(1);
    if (platz < Fremdplätze) {
        fremde[platz].von = von;
        fremde[platz].signal = signal;
    }
}

// "signal 15 from process 1234 (brevolux)": the sender's name while it still runs.
std::string Signaltext(int signal, pid_t von)
{
    std::ifstream name("/proc/" + std::to_string(von) + "/comm");
    std::string kommando;
    std::getline(name, kommando);
    return "signal " + std::to_string(signal) + " from process " + std::to_string(von) + " (" +
           (kommando.empty() ? "gone" : kommando) + ")";
}

void Anhängen(const fs::path& datei, const std::string& zeile)
{
    std::ofstream(datei, std::ios::app) << zeile << '\n';
}

// With `geändert` (unix seconds) as the file's modification time.
void GanzSchreiben(const fs::path& ziel, const std::string& inhalt,
                   std::optional<long long> geändert = std::nullopt)
{
    const fs::path zwischen = ziel.parent_path() / ("." + ziel.filename().string() + ".teil");
    {
        std::ofstream aus(zwischen, std::ios::binary);
        aus << inhalt;
    }
    if (geändert) {
        const timespec zeiten[2] = {{static_cast<time_t>(*geändert), 0},
                                    {static_cast<time_t>(*geändert), 0}};
        utimensat(AT_FDCWD, zwischen.c_str(), zeiten, 0);
    }
    fs::rename(zwischen, ziel);
}

std::string Lesen(const fs::path& datei)
{
    std::ifstream ein(datei, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << ein.rdbuf();
    return inhalt.str();
}

struct Zustand
{
    fs::path erledigt;
    std::optional<fs::path> ordner;
    // Nothing: requests are never deleted.
    std::optional<std::chrono::milliseconds> verzögerung = std::chrono::milliseconds(0);
    // When each request was first seen.
    std::optional<Uhr::time_point> gesehen[2];
};

void Ausführen(Zustand& z, const std::string& zeile)
{
    std::istringstream teile(zeile);
    std::string befehl;
    teile >> befehl;
    if (befehl == "antwort") {
        std::string wert;
        teile >> wert;
        if (wert == "nie")
            z.verzögerung.reset();
        else
            z.verzögerung = std::chrono::milliseconds(std::stoll(wert));
    } else if (befehl == "datei" && z.ordner) {
        long long sekunden = 0;
        std::string name;
        teile >> sekunden >> name;
        std::string quelle;
        std::getline(teile >> std::ws, quelle);
        const fs::path ziel = *z.ordner / name;
        fs::create_directories(ziel.parent_path());
        GanzSchreiben(ziel, Lesen(quelle), sekunden);
    } else if (befehl == "altesbg" && z.ordner) {
        GanzSchreiben(*z.ordner / "altes.bg", "");
    }
}

void AufträgeAusführen(Zustand& z, const fs::path& auftraege)
{
    std::error_code fehler;
    if (!fs::is_directory(auftraege, fehler))
        return;
    std::vector<fs::path> dateien;
    for (const fs::directory_entry& eintrag : fs::directory_iterator(auftraege, fehler)) {
        if (eintrag.path().filename().string().front() != '.')
            dateien.push_back(eintrag.path());
    }
    std::sort(dateien.begin(), dateien.end());
    for (const fs::path& datei : dateien) {
        Ausführen(z, Lesen(datei));
        fs::remove(datei, fehler);
    }
}

void Anfragen(Zustand& z)
{
    if (!z.ordner)
        return;
    const char* namen[2] = {"open.port", "close.port"};
    for (int i = 0; i < 2; ++i) {
        const fs::path anfrage = *z.ordner / namen[i];
        std::error_code fehler;
        if (!fs::exists(anfrage, fehler)) {
            z.gesehen[i].reset();
            continue;
        }
        if (!z.gesehen[i])
            z.gesehen[i] = Uhr::now();
        if (z.verzögerung && Uhr::now() - *z.gesehen[i] >= *z.verzögerung) {
            // Recorded before the request goes: a test that sees it gone finds it recorded.
            std::ofstream(z.erledigt, std::ios::app) << namen[i] << '\n';
            fs::remove(anfrage, fehler);
            z.gesehen[i].reset();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path selbst = fs::read_symlink("/proc/self/exe");
    std::ifstream(selbst.string() + ".herr") >> herr;
    struct sigaction handlung = {};
    handlung.sa_sigaction = Signal;
    handlung.sa_flags = SA_SIGINFO;
    sigemptyset(&handlung.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &handlung, nullptr);
    const fs::path ende = selbst.string() + ".ende";
    const fs::path signale = selbst.string() + ".signale";
    const auto enden = [&](const std::string& wie, int code) {
        Anhängen(ende, std::to_string(getpid()) + ' ' + wie);
        return code;
    };
    Zustand z;
    z.erledigt = selbst.string() + ".erledigt";
    if (argc > 4) {
        std::string ordner = argv[4];
        if (!ordner.empty() && ordner.front() == '-')
            ordner.erase(0, 1);
        for (char& c : ordner) {
            if (c == '*')
                c = ' ';
        }
        z.ordner = ordner;
    }
    std::string aufruf = std::to_string(getpid()) + '\n';
    for (int i = 1; i < argc; ++i)
        aufruf += std::string(argv[i]) + '\n';
    GanzSchreiben(selbst.string() + ".aufruf", aufruf);

    const fs::path auftraege = selbst.string() + ".auftraege";
    int notiert = 0;
    try {
        for (;;) {
            for (; notiert < std::min(fremdeAnzahl.load(), Fremdplätze); ++notiert)
                Anhängen(signale,
                         Signaltext(fremde[notiert].signal, fremde[notiert].von) + " passed over");
            if (endeSignal != 0)
                return enden(Signaltext(endeSignal, endeVon), 0);
            if (herr != 0 && kill(herr, 0) != 0 && errno == ESRCH)
                return enden("its test is gone", 0);
            std::error_code fehler;
            if (!fs::exists(selbst, fehler))
                return enden("its file is gone", 0);
            // Orders first: a delay set before the start holds for the first request.
            AufträgeAusführen(z, auftraege);
            Anfragen(z);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    } catch (const std::exception&) {
        return enden("its folder went away", 1);
    }
}
