#include "datei.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelvohh
{
namespace
{

// The temporary file being written, for the cleanup on a termination signal; empty when there
// is none. Creating, renaming and removing it happen under the lock, so a signal never
// leaves it behind and never removes a file that is already the target.
std::mutex tmp_sperre;
std::string offene_tmpdatei;

sigset_t abbruchsignale()
{
    sigset_t signale;
    sigemptyset(&signale);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&signale, signal);
    return signale;
}

std::string ordner_von(const std::string& pfad)
{
    const std::size_t schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos)
        return ".";
    if (schnitt == 0)
        return "/";
    return pfad.substr(0, schnitt);
}

std::string name_von(const std::string& pfad)
{
    const std::size_t schnitt = pfad.rfind('/');
    return schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1);
}

std::string fehlertext(int nummer)
{
    return std::strerror(nummer);
}

bool ganz_schreiben(int fd, const char* daten, std::size_t laenge)
{
    while (laenge > 0) {
        const ssize_t n = write(fd, daten, laenge);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        daten += n;
        laenge -= std::size_t(n);
    }
    return true;
}

} // namespace

void Abbruch_aufraeumen_einrichten()
{
    // Blocked here before any other thread exists, so only the waiting thread below takes
    // them, whichever thread libvips is running at the time.
    const sigset_t signale = abbruchsignale();
    pthread_sigmask(SIG_BLOCK, &signale, nullptr);
    std::thread([signale] {
        int signal = 0;
        while (sigwait(&signale, &signal) != 0) {
        }
        std::lock_guard<std::mutex> sperre(tmp_sperre);
        if (!offene_tmpdatei.empty())
            unlink(offene_tmpdatei.c_str());
        _exit(128 + signal);
    }).detach();
}

void Ziel_pruefen(const std::string& ziel)
{
    const std::string ordner = ordner_von(ziel);
    struct stat st;
    if (stat(ordner.c_str(), &st) != 0)
        throw Schreibfehler("Zielordner nicht vorhanden: " + ordner + " (" + fehlertext(errno) +
                            ")");
    if (!S_ISDIR(st.st_mode))
        throw Schreibfehler("Zielordner ist kein Ordner: " + ordner);
    if (access(ordner.c_str(), W_OK | X_OK) != 0)
        throw Schreibfehler("Kann nicht in den Zielordner schreiben: " + ordner + " (" +
                            fehlertext(errno) + ")");
    if (stat(ziel.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Schreibfehler("Zieldatei ist ein Ordner: " + ziel);
}

void Datei_sicher_schreiben(const std::string& ziel, const std::string& daten)
{
    const std::string ordner = ordner_von(ziel);
    // A hidden name of our own beside the target; the name part is shortened so the whole
    // stays within the file name limit.
    std::string name = name_von(ziel).substr(0, 200);
    std::string vorlage = ordner + "/." + name + ".kelvohh-XXXXXX";
    std::vector<char> name_puffer(vorlage.begin(), vorlage.end());
    name_puffer.push_back('\0');
    int fd;
    {
        std::lock_guard<std::mutex> sperre(tmp_sperre);
        fd = mkstemp(name_puffer.data());
        if (fd >= 0)
            offene_tmpdatei = name_puffer.data();
    }
    if (fd < 0)
        throw Schreibfehler("Kann im Zielordner keine Datei anlegen: " + ordner + " (" +
                            fehlertext(errno) + ")");
    const std::string tmp = name_puffer.data();
    auto verwerfen = [&](const std::string& text, int nummer) {
        std::lock_guard<std::mutex> sperre(tmp_sperre);
        unlink(tmp.c_str());
        offene_tmpdatei.clear();
        throw Schreibfehler(text + ": " + ziel + " (" + fehlertext(nummer) + ")");
    };

    // mkstemp makes the file private; the result gets the rights an existing target had, or
    // those of a new file.
    struct stat st;
    mode_t rechte;
    if (stat(ziel.c_str(), &st) == 0) {
        rechte = st.st_mode & 07777;
    } else {
        const mode_t maske = umask(0);
        umask(maske);
        rechte = 0666 & ~maske;
    }
    int nummer = 0;
    if (fchmod(fd, rechte) != 0 || !ganz_schreiben(fd, daten.data(), daten.size()) ||
        fsync(fd) != 0)
        nummer = errno;
    if (close(fd) != 0 && nummer == 0)
        nummer = errno;
    if (nummer != 0)
        verwerfen("Kann die Zieldatei nicht schreiben", nummer);

    // Test hook: stop here, the temporary file complete and the target not yet replaced, so a
    // test can kill the program at the worst moment.
    if (std::getenv("KELVOHH_HALT_VOR_UMBENENNEN"))
        raise(SIGSTOP);

    std::lock_guard<std::mutex> sperre(tmp_sperre);
    if (rename(tmp.c_str(), ziel.c_str()) != 0) {
        const int umbenennfehler = errno;
        unlink(tmp.c_str());
        offene_tmpdatei.clear();
        throw Schreibfehler("Kann die Zieldatei nicht anlegen: " + ziel + " (" +
                            fehlertext(umbenennfehler) + ")");
    }
    offene_tmpdatei.clear();
}

} // namespace kelvohh
